#pragma once
// Size of the drawable area in pixels. Process-wide: the desktop platform sets it when the window
// opens or resizes; headless runs keep the default (or whatever a test sets). Screen math, the
// renderer and the UI canvas all read it from here so they agree on one size.
namespace engine {

class Screen {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    static int width() { return s_width; }
    static int height() { return s_height; }
    // Sizes below one pixel are clamped to one, so divisions by the size stay defined.
    static void SetSize(int width, int height) {
        s_width = width < 1 ? 1 : width;
        s_height = height < 1 ? 1 : height;
    }
    static void Reset() { SetSize(kDefaultWidth, kDefaultHeight); }

private:
    static inline int s_width = kDefaultWidth;
    static inline int s_height = kDefaultHeight;
};

} // namespace engine
