/*
 * Opens the SDL2_ttf shared library at run time and fills one process-wide table of function
 * pointers from it. The first call does all the work inside a once-guard: load, look up each
 * symbol, start the library, log a failure. The outcome stays in static variables, so later calls
 * return the same table or the same null and never retry.
 */
#include "engine/ui/ttf/TrueType.h"

#include "engine/core/Log.h"

#include <dlfcn.h>
#include <mutex>
#include <type_traits>

namespace engine {
namespace {
// The library's ABI name: the same for every SDL2_ttf 2.x.
constexpr const char* kTrueTypeLibrary = "libSDL2_ttf-2.0.so.0";
} // namespace

const TrueType* StartTrueType(std::string* why) {
    static std::once_flag once;
    static TrueType ttf;
    static bool ready = false;
    static std::string error;
    // Threads arriving during the first call wait here until it finishes, so none sees a
    // half-filled table.
    std::call_once(once, [] {
        // Never closed: fonts stay open to the end of the process.
        void* lib = dlopen(kTrueTypeLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* e = dlerror();
            error = std::string("cannot load ") + kTrueTypeLibrary + ": " + (e ? e : "?");
        } else {
            auto find = [&](auto& slot, const char* symbol) {
                slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(lib, symbol));
                // Keeps only the first missing symbol; the lookups after it still run.
                if (!slot && error.empty()) error = std::string(kTrueTypeLibrary) + " has no " + symbol;
            };
            find(ttf.Init, "TTF_Init");
            find(ttf.WasInit, "TTF_WasInit");
            ttf.GetError = &SDL_GetError; // what TTF_GetError stands for
            find(ttf.OpenFont, "TTF_OpenFont");
            find(ttf.OpenFontRW, "TTF_OpenFontRW");
            find(ttf.CloseFont, "TTF_CloseFont");
            find(ttf.SetFontStyle, "TTF_SetFontStyle");
            find(ttf.FontAscent, "TTF_FontAscent");
            find(ttf.FontDescent, "TTF_FontDescent");
            find(ttf.FontLineSkip, "TTF_FontLineSkip");
            find(ttf.GlyphIsProvided32, "TTF_GlyphIsProvided32");
            find(ttf.GlyphMetrics32, "TTF_GlyphMetrics32");
            find(ttf.GetFontKerningSizeGlyphs32, "TTF_GetFontKerningSizeGlyphs32");
            find(ttf.RenderGlyph32_Blended, "TTF_RenderGlyph32_Blended");
            // A missing symbol leaves a null slot, so nothing is called through the table unless
            // every lookup succeeded. TTF_Init returns 0 on success and is skipped if the library
            // is already running.
            if (error.empty() && !(ttf.WasInit() > 0 || ttf.Init() == 0))
                error = std::string("it did not start: ") + ttf.GetError();
        }
        ready = error.empty();
        if (!ready)
            Log::Error("Fonts: the TrueType library is not available (" + error + "); text is not drawn");
    });
    // On success this clears the caller's string.
    if (why) *why = error;
    return ready ? &ttf : nullptr;
}

} // namespace engine
