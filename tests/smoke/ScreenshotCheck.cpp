// screenshot_check: checks a PNG written by the game for the smoke tests.
//   screenshot_check FILE WIDTH HEIGHT [--allow-blank] [--near X Y R G B TOLERANCE]...
// Fails when the size differs, when the picture is blank (fewer than 16 distinct colours, or one
// colour covering more than 90 % of it; --allow-blank for scenes that have no looks yet), or when
// a pixel given with --near (from the top-left) is further than TOLERANCE from the colour in any
// channel.
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: screenshot_check FILE WIDTH HEIGHT [--near X Y R G B TOLERANCE]...\n");
        return 2;
    }
    const int wantW = std::atoi(argv[2]), wantH = std::atoi(argv[3]);
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(argv[1], &w, &h, &n, 3);
    if (!px) {
        std::printf("FAIL %s cannot be read: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    int failures = 0;
    if (w != wantW || h != wantH) {
        std::printf("FAIL size %dx%d, expected %dx%d\n", w, h, wantW, wantH);
        ++failures;
    }
    std::map<int, long> colours; // quantised to 5 bits a channel
    for (long i = 0; i < static_cast<long>(w) * h; ++i)
        ++colours[(px[i * 3] >> 3) << 10 | (px[i * 3 + 1] >> 3) << 5 | (px[i * 3 + 2] >> 3)];
    long largest = 0;
    for (const auto& [c, count] : colours)
        largest = count > largest ? count : largest;
    const double share = static_cast<double>(largest) / (static_cast<double>(w) * h);
    std::printf("%dx%d, %zu colours, the commonest covers %.1f %%\n", w, h, colours.size(), share * 100.0);
    int first = 4;
    const bool allowBlank = argc > 4 && std::string(argv[4]) == "--allow-blank";
    if (allowBlank) first = 5;
    if (!allowBlank && (colours.size() < 16 || share > 0.9)) {
        std::printf("FAIL the picture is blank\n");
        ++failures;
    }
    for (int i = first; i + 7 <= argc; i += 7) {
        if (std::string(argv[i]) != "--near") break;
        const int x = std::atoi(argv[i + 1]), y = std::atoi(argv[i + 2]);
        const int want[3] = {std::atoi(argv[i + 3]), std::atoi(argv[i + 4]), std::atoi(argv[i + 5])};
        const int tol = std::atoi(argv[i + 6]);
        if (x < 0 || y < 0 || x >= w || y >= h) {
            std::printf("FAIL pixel %d,%d is outside the picture\n", x, y);
            ++failures;
            continue;
        }
        const unsigned char* p = px + (static_cast<long>(y) * w + x) * 3;
        bool ok = true;
        for (int k = 0; k < 3; ++k)
            ok = ok && std::abs(p[k] - want[k]) <= tol;
        std::printf("%s pixel %d,%d is %d %d %d (want %d %d %d +-%d)\n", ok ? "ok  " : "FAIL", x, y, p[0],
                    p[1], p[2], want[0], want[1], want[2], tol);
        if (!ok) ++failures;
    }
    stbi_image_free(px);
    return failures ? 1 : 0;
}
