// klondike_assetgen OUTPUT_DIR [DECK_FOLDER]: paints every card face, back,
// table, icon and sound the game ships, into OUTPUT_DIR; the face sets with
// court figures are rendered from the SVG decks in DECK_FOLDER (Debian's
// kdegames-card-data-kf5, /usr/share/carddecks by default). Run by the build;
// output is byte-identical from run to run.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "AssetWriter.h"
#include "BackPainter.h"
#include "BackgroundPainter.h"
#include "DecorPainter.h"
#include "FaceAtlas.h"
#include "FontBook.h"
#include "IconPainter.h"
#include "SoundBank.h"
#include "UiPainter.h"

namespace {

void Generate(const std::filesystem::path& root, const std::string& deckFolder) {
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        throw std::runtime_error(std::string("IMG_Init: ") + IMG_GetError());
    assetgen::FontBook fonts;
    assetgen::AssetWriter out(root);
    assetgen::WriteFaceSets(fonts, out, deckFolder);
    assetgen::WriteBacks(fonts, out);
    assetgen::WriteBackgrounds(out);
    assetgen::WriteSounds(out);
    assetgen::WriteIcons(out);
    assetgen::WriteDecorations(out);
    assetgen::WriteUiShapes(out);
    out.Finish();
    IMG_Quit();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR [DECK_FOLDER]\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    try {
        Generate(argv[1], argc == 3 ? argv[2] : "/usr/share/carddecks");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "klondike_assetgen: %s\n", e.what());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("klondike_assetgen: wrote %s in %.2f s\n", argv[1], seconds);
    return 0;
}
