// Checks the folder the build's asset generator wrote (KLONDIKE_ASSETS):
// that everything the game loads is there, with the sizes, layout and
// encodings the loaders assume.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = KLONDIKE_ASSETS;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    const std::string text = ReadText(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Strict standard-alphabet decoding: padding only at the end, no line breaks.
std::optional<std::vector<uint8_t>> DecodeBase64(const std::string& text) {
    static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    const size_t padding = text.size() - text.find_last_not_of('=') - 1;
    if (padding > 2) return std::nullopt;
    std::vector<uint8_t> out;
    uint32_t bits = 0;
    int count = 0;
    for (size_t i = 0; i < text.size() - padding; ++i) {
        const size_t v = kAlphabet.find(text[i]);
        if (v == std::string::npos) return std::nullopt;
        bits = bits << 6 | uint32_t(v);
        if (++count == 4) {
            out.push_back(uint8_t(bits >> 16));
            out.push_back(uint8_t(bits >> 8));
            out.push_back(uint8_t(bits));
            bits = 0;
            count = 0;
        }
    }
    if (count == 2) out.push_back(uint8_t(bits >> 4));
    if (count == 3) {
        out.push_back(uint8_t(bits >> 10));
        out.push_back(uint8_t(bits >> 2));
    }
    return out;
}

// A decoded image as RGBA32, freed on scope exit.
struct Picture {
    SDL_Surface* surface = nullptr;

    explicit Picture(SDL_Surface* loaded) {
        if (loaded) {
            surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() {
        if (surface) SDL_FreeSurface(surface);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    int Width() const { return surface->w; }
    int Height() const { return surface->h; }
    const uint8_t* Pixel(int x, int y) const {
        return static_cast<const uint8_t*>(surface->pixels) + size_t(y) * surface->pitch + size_t(x) * 4;
    }
    uint8_t Alpha(int x, int y) const { return Pixel(x, y)[3]; }
    // Share of the pixels more opaque than half.
    double CoveredFraction(int alphaAbove = 128) const {
        size_t covered = 0;
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x) covered += Alpha(x, y) > alphaAbove;
        return double(covered) / (double(Width()) * Height());
    }
};

Picture LoadPng(const fs::path& path) { return Picture(IMG_Load(path.string().c_str())); }

class GeneratedAssets : public ::testing::Test {
protected:
    static void SetUpTestSuite() { IMG_Init(IMG_INIT_PNG); }
};

TEST_F(GeneratedAssets, ManifestListsEveryRequiredFileAndEachExists) {
    const std::vector<std::string> listed = Lines(ReadText(kRoot / "manifest.txt"));
    ASSERT_FALSE(listed.empty()) << "no manifest in " << kRoot;
    for (const std::string& entry : listed) {
        const fs::path path = kRoot / entry;
        ASSERT_TRUE(fs::is_regular_file(path)) << entry;
        EXPECT_GT(fs::file_size(path), 0u) << entry;
    }

    std::vector<std::string> required = {"faces/sets.txt", "sounds/pick.wav", "sounds/drop.wav", "sounds/reverse.wav",
                                         "sounds/click.wav", "ui/panel.png", "ui/button.png", "ui/slot.png"};
    for (int i = 1; i <= 7; ++i) {
        required.push_back("faces/set" + std::to_string(i) + ".png");
        required.push_back("faces/preview" + std::to_string(i) + ".png");
    }
    for (int i = 1; i <= 4; ++i) required.push_back("backs/back" + std::to_string(i) + ".png");
    for (int i = 1; i <= 5; ++i) {
        required.push_back("BG/BG (" + std::to_string(i) + ").txt");
        required.push_back("BG/preview" + std::to_string(i) + ".png");
    }
    for (const char* icon : {"undo", "hint", "newgame", "replay", "options", "shop", "exit", "sound", "close",
                             "arrow_up", "arrow_down", "stock_reset", "coin", "star", "particle", "spinner"})
        required.push_back(std::string("icons/") + icon + ".png");
    const std::set<std::string> inManifest(listed.begin(), listed.end());
    for (const std::string& path : required) EXPECT_TRUE(inManifest.count(path)) << path << " missing from manifest";
}

TEST_F(GeneratedAssets, FaceAtlasesAreThirteenByFourCardCellsWithRoundedCorners) {
    const std::vector<std::string> names = Lines(ReadText(kRoot / "faces/sets.txt"));
    ASSERT_EQ(names.size(), 7u);
    for (const std::string& name : names) EXPECT_FALSE(name.empty());

    for (int set = 1; set <= 7; ++set) {
        SCOPED_TRACE("set" + std::to_string(set));
        const Picture atlas = LoadPng(kRoot / ("faces/set" + std::to_string(set) + ".png"));
        ASSERT_NE(atlas.surface, nullptr) << IMG_GetError();
        ASSERT_EQ(atlas.Width() % 13, 0);
        ASSERT_EQ(atlas.Height() % 4, 0);
        const int kCellW = atlas.Width() / 13, kCellH = atlas.Height() / 4;
        // Sharp when drawn some 170 px wide on a 1440p screen; shaped like a card.
        EXPECT_GE(kCellW, 340);
        EXPECT_NEAR(double(kCellW) / kCellH, 256.0 / 360.0, 0.01);
        // Every cell holds one card: opaque in the middle, see-through in the
        // rounded corners. A shifted or missing face fails here.
        for (int id = 0; id < 52; ++id) {
            const int x = (id % 13) * kCellW, y = (id / 13) * kCellH;
            EXPECT_EQ(atlas.Alpha(x + kCellW / 2, y + 4), 255) << "card " << id;
            EXPECT_EQ(atlas.Alpha(x + 4, y + kCellH / 2), 255) << "card " << id;
            EXPECT_EQ(atlas.Alpha(x, y), 0) << "card " << id;
            EXPECT_EQ(atlas.Alpha(x + kCellW - 1, y + kCellH - 1), 0) << "card " << id;
        }
    }
}

// Ink on one face of a light-paper set, the border left out.
struct Ink {
    int pixels = 0;
    int red = 0;
};

Ink InkOfCell(const Picture& atlas, int id) {
    const int w = atlas.Width() / 13, h = atlas.Height() / 4;
    const int x0 = (id % 13) * w, y0 = (id / 13) * h;
    Ink ink;
    for (int y = y0 + 8; y < y0 + h - 8; ++y)
        for (int x = x0 + 8; x < x0 + w - 8; ++x) {
            const uint8_t* p = atlas.Pixel(x, y);
            const bool red = p[0] - p[1] > 80;
            if (red || p[0] + p[1] + p[2] < 3 * 170) {
                ++ink.pixels;
                ink.red += red;
            }
        }
    return ink;
}

TEST_F(GeneratedAssets, ClassicFacesSitInCardIdOrder) {
    const Picture atlas = LoadPng(kRoot / "faces/set1.png");
    ASSERT_NE(atlas.surface, nullptr) << IMG_GetError();
    for (int suit = 0; suit < 4; ++suit) {
        const bool redSuit = suit == 1 || suit == 2;  // diamonds, hearts
        int previous = 0;
        for (int rank = 1; rank <= 13; ++rank) {
            const int id = 13 * suit + rank - 1;
            const Ink ink = InkOfCell(atlas, id);
            ASSERT_GT(ink.pixels, 0) << "card " << id;
            // Court figures are painted in many colours; pips in the suit's.
            if (rank <= 10) {
                EXPECT_EQ(ink.red * 2 > ink.pixels, redSuit) << "card " << id;
            }
            // From 2 to 10 each rank adds a pip, so a column out of order
            // breaks the rise.
            if (rank >= 3 && rank <= 10) {
                EXPECT_GT(ink.pixels, previous) << "card " << id;
            }
            previous = ink.pixels;
        }
    }
}

// One face of an atlas: its cell and how its pixels read.
struct Cell {
    const Picture& atlas;
    int x0, y0, width, height;

    Cell(const Picture& a, int id)
        : atlas(a), x0((id % 13) * (a.Width() / 13)), y0((id / 13) * (a.Height() / 4)), width(a.Width() / 13),
          height(a.Height() / 4) {}
    const uint8_t* At(int x, int y) const { return atlas.Pixel(x0 + x, y0 + y); }
    // Printed on: clearly darker or more coloured than the paper.
    bool Ink(int x, int y) const {
        const uint8_t* p = At(x, y);
        const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
        return p[3] > 200 && (hi < 150 || hi - lo > 90);
    }
};

// Share of the pixels where two faces differ strongly in some channel.
double DifferingShare(const Cell& a, const Cell& b) {
    size_t differing = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const uint8_t *p = a.At(x, y), *q = b.At(x, y);
            int most = 0;
            for (int c = 0; c < 4; ++c) most = std::max(most, std::abs(int(p[c]) - int(q[c])));
            differing += most > 96;
        }
    return double(differing) / (double(a.width) * a.height);
}

struct Box {
    int left, top, right, bottom;  // inclusive
    int Height() const { return bottom - top + 1; }
};

// The corner index's rank: the ink blob (8-connected) met first when
// scanning the top-left corner from the corner outwards. Pieces of the card's
// outline are passed over: its rounded corner (touching both near sides of
// the region) and its edges (running to both far sides).
std::optional<Box> CornerRank(const Cell& cell, int inset, int regionW, int regionH) {
    std::vector<uint8_t> seen(size_t(regionW) * regionH, 0);
    for (int d = 2 * inset; d < regionW + regionH; ++d)
        for (int x = inset; x <= d - inset && x < regionW; ++x) {
            const int y = d - x;
            if (y >= regionH || seen[size_t(y) * regionW + x] || !cell.Ink(x, y)) continue;
            Box box{x, y, x, y};
            std::vector<std::pair<int, int>> todo{{x, y}};
            seen[size_t(y) * regionW + x] = 1;
            while (!todo.empty()) {
                auto [px, py] = todo.back();
                todo.pop_back();
                box = {std::min(box.left, px), std::min(box.top, py), std::max(box.right, px), std::max(box.bottom, py)};
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = px + dx, ny = py + dy;
                        if (nx < inset || ny < inset || nx >= regionW || ny >= regionH) continue;
                        uint8_t& s = seen[size_t(ny) * regionW + nx];
                        if (s || !cell.Ink(nx, ny)) continue;
                        s = 1;
                        todo.push_back({nx, ny});
                    }
            }
            if (box.left == inset && box.top == inset) continue;
            if (box.right == regionW - 1 && box.bottom == regionH - 1) continue;
            return box;
        }
    return std::nullopt;
}

// Each set's J, Q and K must be told apart at a glance: not one picture with
// another letter in the corner.
TEST_F(GeneratedAssets, CourtCardsOfOneSuitDifferInEverySet) {
    for (int set = 1; set <= 7; ++set) {
        const Picture atlas = LoadPng(kRoot / ("faces/set" + std::to_string(set) + ".png"));
        ASSERT_NE(atlas.surface, nullptr) << IMG_GetError();
        for (int suit = 0; suit < 4; ++suit) {
            const int jack = 13 * suit + 10;
            for (auto [a, b] : {std::pair{jack, jack + 1}, {jack + 1, jack + 2}, {jack, jack + 2}})
                EXPECT_GT(DifferingShare(Cell(atlas, a), Cell(atlas, b)), 0.03)
                    << "set" << set << " cards " << a << " and " << b;
        }
    }
}

// The corner rank of every face lies whole inside the card, clear of the
// suit sign below it and of the middle: J's hook and Q's tail included.
TEST_F(GeneratedAssets, CornerIndexOfEveryFaceIsWholeInsideTheCard) {
    for (int set = 1; set <= 7; ++set) {
        const Picture atlas = LoadPng(kRoot / ("faces/set" + std::to_string(set) + ".png"));
        ASSERT_NE(atlas.surface, nullptr) << IMG_GetError();
        for (int suit = 0; suit < 4; ++suit) {
            std::optional<Box> kingRank;
            for (int rank = 13; rank >= 1; --rank) {
                const int id = 13 * suit + rank - 1;
                SCOPED_TRACE("set" + std::to_string(set) + " card " + std::to_string(id));
                const Cell cell(atlas, id);
                const int inset = cell.width / 64;
                const int regionW = cell.width * 3 / 5, regionH = cell.height * 2 / 5;
                const std::optional<Box> box = CornerRank(cell, inset, regionW, regionH);
                ASSERT_TRUE(box.has_value()) << "no corner index";
                // Whole: clear of the border line and of the corner region's
                // far sides (a blob reaching them runs into the middle art).
                EXPECT_GT(box->left, inset);
                EXPECT_GT(box->top, inset);
                EXPECT_LT(box->right, regionW - 1);
                EXPECT_LT(box->bottom, regionH - 1);
                // Inside the card: every pixel of the box is on opaque paper.
                for (int y = box->top; y <= box->bottom; ++y)
                    for (int x = box->left; x <= box->right; ++x) ASSERT_EQ(cell.At(x, y)[3], 255) << x << "," << y;
                // A rank glyph merged with the suit sign below it stands far
                // taller than the K's.
                if (rank == 13) {
                    kingRank = box;
                } else {
                    EXPECT_LE(box->Height(), kingRank->Height() * 5 / 4) << "rank " << rank;
                }
            }
        }
    }
}

// Mean colour (0..1 channels) of the opaque pixels of a picture whose
// distance from the nearest edge lies in [from, to).
glm::vec3 MeanColour(const Picture& p, int from, int to) {
    glm::dvec3 sum(0);
    size_t n = 0;
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) {
            const int edge = std::min({x, y, p.Width() - 1 - x, p.Height() - 1 - y});
            const uint8_t* px = p.Pixel(x, y);
            if (edge < from || edge >= to || px[3] < 250) continue;
            sum += glm::dvec3(px[0], px[1], px[2]) / 255.0;
            ++n;
        }
    return n ? glm::vec3(sum / double(n)) : glm::vec3(-1);
}

// Every back stands out from every table: its rim (what shows of a covered
// card at the edge of a pile) differs clearly from the table's colour.
TEST_F(GeneratedAssets, EveryBackStandsOutOnEveryTable) {
    for (int b = 1; b <= 5; ++b) {
        const Picture back = LoadPng(kRoot / ("backs/back" + std::to_string(b) + ".png"));
        ASSERT_NE(back.surface, nullptr) << IMG_GetError();
        const glm::vec3 rim = MeanColour(back, 2, 14);
        for (int t = 1; t <= 5; ++t) {
            const Picture table = LoadPng(kRoot / ("BG/preview" + std::to_string(t) + ".png"));
            ASSERT_NE(table.surface, nullptr) << IMG_GetError();
            EXPECT_GT(glm::distance(rim, MeanColour(table, 0, 1 << 20)), 0.3f) << "back " << b << " on table " << t;
        }
    }
}

TEST_F(GeneratedAssets, ImagesHaveTheSizesTheGameLaysOut) {
    struct Case {
        std::string path;
        int width, height;
        bool transparentCorner;
        int coveredAlpha = 128;  // what counts as drawn on
    };
    // The slot is drawn untinted: its faintness is in its pixels.
    std::vector<Case> cases = {{"ui/panel.png", 96, 96, true},
                               {"ui/button.png", 64, 64, true},
                               {"ui/slot.png", 256, 360, true, 4}};
    for (int i = 1; i <= 4; ++i) cases.push_back({"backs/back" + std::to_string(i) + ".png", 256, 360, true});
    for (int i = 1; i <= 5; ++i) cases.push_back({"BG/preview" + std::to_string(i) + ".png", 108, 216, false});
    for (const char* icon : {"undo", "hint", "newgame", "replay", "options", "shop", "exit", "sound", "close",
                             "arrow_up", "arrow_down", "stock_reset", "coin", "star", "particle", "spinner"})
        cases.push_back({std::string("icons/") + icon + ".png", 128, 128, true});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Picture picture = LoadPng(kRoot / c.path);
        ASSERT_NE(picture.surface, nullptr) << IMG_GetError();
        EXPECT_EQ(picture.Width(), c.width);
        EXPECT_EQ(picture.Height(), c.height);
        EXPECT_EQ(picture.Alpha(0, 0), c.transparentCorner ? 0 : 255);
        // Not blank: a drawn shape covers a fair part of every image.
        EXPECT_GT(picture.CoveredFraction(c.coveredAlpha), 0.02);
    }
}

// Mean brightness of a block of pixels.
double Brightness(const Picture& p, int x0, int y0, int w, int h) {
    double sum = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) sum += p.Pixel(x, y)[0] + p.Pixel(x, y)[1] + p.Pixel(x, y)[2];
    return sum / (3.0 * w * h);
}

// How much the picture jumps across a line: strips of 4 pixels either side,
// compared along it. Across the tile's edges (wrapping round) it must be no
// more than across its middle, or the repeated tiles show their seams.
double JumpAcrossColumn(const Picture& p, int x) {
    double sum = 0;
    const int w = p.Width();
    for (int y = 0; y + 8 <= p.Height(); y += 8)
        sum += std::fabs(Brightness(p, (x - 4 + w) % w, y, 4, 8) - Brightness(p, x % w, y, 4, 8));
    return sum / (p.Height() / 8);
}
double JumpAcrossRow(const Picture& p, int y) {
    double sum = 0;
    const int h = p.Height();
    for (int x = 0; x + 8 <= p.Width(); x += 8)
        sum += std::fabs(Brightness(p, x, (y - 4 + h) % h, 8, 4) - Brightness(p, x, y % h, 8, 4));
    return sum / (p.Width() / 8);
}

TEST_F(GeneratedAssets, BackgroundTextsAreOneLineOfBase64HoldingASeamlessTile) {
    const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (int i = 1; i <= 5; ++i) {
        const std::string name = "BG/BG (" + std::to_string(i) + ").txt";
        SCOPED_TRACE(name);
        const std::string text = ReadText(kRoot / name);
        ASSERT_EQ(text.find_first_of("\r\n"), std::string::npos);
        const auto bytes = DecodeBase64(text);
        ASSERT_TRUE(bytes.has_value()) << "not strict Base64";
        ASSERT_GE(bytes->size(), sizeof kSignature);
        EXPECT_EQ(std::memcmp(bytes->data(), kSignature, sizeof kSignature), 0);

        const Picture picture(IMG_Load_RW(SDL_RWFromConstMem(bytes->data(), int(bytes->size())), 1));
        ASSERT_NE(picture.surface, nullptr) << IMG_GetError();
        EXPECT_GE(picture.Width(), 256);
        EXPECT_GE(picture.Height(), 256);
        EXPECT_EQ(picture.Alpha(picture.Width() / 2, picture.Height() / 2), 255);
        // Opaque, and no darker at the edges than in the middle (the
        // vignette is drawn over the window, not into each tile).
        EXPECT_EQ(picture.Alpha(0, 0), 255);
        const int w = picture.Width(), h = picture.Height();
        EXPECT_NEAR(Brightness(picture, 0, 0, 16, 16), Brightness(picture, w / 2 - 8, h / 2 - 8, 16, 16), 20.0);
        EXPECT_LE(JumpAcrossColumn(picture, 0), 1.5 * JumpAcrossColumn(picture, w / 2) + 1.0);
        EXPECT_LE(JumpAcrossRow(picture, 0), 1.5 * JumpAcrossRow(picture, h / 2) + 1.0);
    }
    // The vignette: clear in the middle, darkening towards the corners.
    const Picture vignette = LoadPng(kRoot / "BG/vignette.png");
    ASSERT_NE(vignette.surface, nullptr) << IMG_GetError();
    EXPECT_EQ(vignette.Alpha(vignette.Width() / 2, vignette.Height() / 2), 0);
    EXPECT_GT(vignette.Alpha(0, 0), 64);
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

TEST_F(GeneratedAssets, SoundsAreShortMono16BitClipsThatNeverClip) {
    for (const char* name : {"pick", "drop", "reverse", "click"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> wav = ReadBytes(kRoot / "sounds" / (std::string(name) + ".wav"));
        ASSERT_GE(wav.size(), 44u);
        EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
        EXPECT_EQ(Le32(wav, 4), wav.size() - 8);
        EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(Le16(wav, 20), 1);  // PCM
        EXPECT_EQ(Le16(wav, 22), 1);  // mono
        EXPECT_EQ(Le32(wav, 24), 44100u);
        EXPECT_EQ(Le16(wav, 34), 16);
        ASSERT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
        const uint32_t dataBytes = Le32(wav, 40);
        ASSERT_EQ(dataBytes, wav.size() - 44);
        const double seconds = dataBytes / 2 / 44100.0;
        EXPECT_GT(seconds, 0.02);
        EXPECT_LT(seconds, 0.5);

        // Audible but with headroom, and silent at both ends so playback
        // starts and stops without a click.
        int peak = 0;
        for (size_t at = 44; at + 1 < wav.size(); at += 2) peak = std::max(peak, std::abs(int(int16_t(Le16(wav, at)))));
        const double dbfs = 20 * std::log10(peak / 32767.0);
        EXPECT_GT(dbfs, -12.0);
        EXPECT_LT(dbfs, -3.0);
        EXPECT_LT(std::abs(int(int16_t(Le16(wav, 44)))), 300);
        EXPECT_LT(std::abs(int(int16_t(Le16(wav, wav.size() - 2)))), 300);
    }
}

}  // namespace
