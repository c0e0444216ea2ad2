#pragma once
// SDL2_ttf is opened when text is first measured or drawn, not linked: its font libraries
// (FreeType, HarfBuzz, GLib and theirs, ten in all) then load beside a window start's other work
// instead of before the program starts. `TrueType` holds the calls the game makes, found in the
// library once; only engine/ui/ttf and the GL renderer see it.
#include <SDL_ttf.h>

#include <string>

namespace engine {

struct TrueType {
    decltype(&::TTF_Init) Init = nullptr;
    decltype(&::TTF_WasInit) WasInit = nullptr;
    decltype(&::TTF_GetError) GetError = nullptr;
    decltype(&::TTF_OpenFont) OpenFont = nullptr;
    decltype(&::TTF_OpenFontRW) OpenFontRW = nullptr;
    decltype(&::TTF_CloseFont) CloseFont = nullptr;
    decltype(&::TTF_SetFontStyle) SetFontStyle = nullptr;
    decltype(&::TTF_FontAscent) FontAscent = nullptr;
    decltype(&::TTF_FontDescent) FontDescent = nullptr;
    decltype(&::TTF_FontLineSkip) FontLineSkip = nullptr;
    decltype(&::TTF_GlyphIsProvided32) GlyphIsProvided32 = nullptr;
    decltype(&::TTF_GlyphMetrics32) GlyphMetrics32 = nullptr;
    decltype(&::TTF_GetFontKerningSizeGlyphs32) GetFontKerningSizeGlyphs32 = nullptr;
    decltype(&::TTF_RenderGlyph32_Blended) RenderGlyph32_Blended = nullptr;
};

// The library opened and started once for the process, whichever thread asks first (the
// renderer and the measuring side both need it, and a window start reads fonts beside the
// window's opening). Null when it cannot be opened or started: the reason is logged once, and
// given in `why` when asked.
const TrueType* StartTrueType(std::string* why = nullptr);

} // namespace engine
