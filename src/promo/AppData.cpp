#include "promo/AppData.h"

#include <optional>

#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/Images.h"
#include "platform/Log.h"
#include "platform/Texture.h"
#include "promo/StoreLinks.h"

namespace klondike {

namespace {
constexpr glm::vec2 kIconPivot{0.5f, 1.0f};  // top centre

// text cut to at most bytes, never inside a UTF-8 sequence.
std::string CutUtf8(const std::string& text, size_t bytes) {
    if (text.size() <= bytes) return text;
    size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}
}  // namespace

std::string AppData::IconFileName(int id) { return "app" + std::to_string(id) + ".png"; }

void AppData::SetupApp(int position, const std::string& name, const std::string& package, const std::string& image) {
    id = position;
    if (appName) appName->SetText(CutUtf8(name, kMaxNameBytes));
    packageName = package;
    appIconUrl = image;
    if (iconRoutine_) StopRoutine(iconRoutine_);
    iconRoutine_ = {};
    // A stored icon is used whatever the address says now; a stored file that
    // no longer decodes is fetched again and replaced.
    if (ShowStoredIcon()) return;
    iconRoutine_ = StartRoutine(GetText());
}

bool AppData::ShowStoredIcon() {
    auto& files = engine::Files::Current();
    std::string file = IconFileName(id);
    if (!files.Exists(file)) return false;
    auto bytes = files.ReadAllBytes(file);
    std::optional<engine::ImageData> image;
    if (bytes && IconSizeAllowed(*bytes)) image = engine::Images::Decode(*bytes);
    if (!image) {
        engine::Log::Warning(kStoredIconUnreadableLine);
        return false;
    }
    ShowIcon(std::move(*image));
    return true;
}

engine::Routine AppData::GetText() {
    if (!StoreLinks::IsWebLink(appIconUrl)) {
        engine::Log::Warning(kBadIconUrlLine);
        co_return;
    }
    // The request outlives this entry if the entry goes first: the answer
    // lands in shared state, never in the component.
    auto result = std::make_shared<std::optional<engine::HttpResult>>();
    // Fetched as bytes, not as a decoded image: the size in the file's header
    // is checked before anything is decoded (a 4096-pixel icon would be
    // decoded whole, 64 MB, only to be refused).
    engine::Http::Current().Get(appIconUrl, false, [result](const engine::HttpResult& r) { *result = r; });
    // A named awaiter around a lambda that owns nothing: g++ 12 destroys the
    // temporaries of a co_await operand twice, which a captured shared_ptr
    // does not survive. The frame's own `result` keeps the state alive.
    auto arrived = engine::Until([state = result.get()] { return state->has_value(); });
    co_await arrived;
    engine::HttpResult& answer = **result;
    if (answer.isNetworkError || answer.isHttpError) {
        engine::Log::Warning(answer.error);
        co_return;
    }
    std::vector<uint8_t> bytes(answer.text.begin(), answer.text.end());
    answer.text.clear();
    if (!IconSizeAllowed(bytes)) co_return;
    auto image = engine::Images::Decode(bytes);
    if (!image) co_return;
    auto png = engine::Images::EncodePng(*image);
    ShowIcon(std::move(*image));
    if (!png || !engine::Files::Current().WriteAllBytes(IconFileName(id), *png))
        engine::Log::Warning(kIconNotSavedLine);
}

bool AppData::IconSizeAllowed(const std::vector<uint8_t>& bytes) {
    auto size = engine::Images::HeaderSize(bytes);
    if (!size) {
        engine::Log::Warning(kIconNotImageLine);
        return false;
    }
    if (size->width > kMaxIconSide || size->height > kMaxIconSide) {
        engine::Log::Warning(kIconTooLargeLine);
        return false;
    }
    return true;
}

void AppData::ShowIcon(engine::ImageData image) {
    iconSprite = engine::Sprite::Whole(engine::Texture::FromImage(std::move(image)), kIconPivot);
    if (!appIcon) return;
    appIcon->SetSprite(iconSprite);
    // The template may tint its placeholder; the app's own picture shows as it is.
    appIcon->SetColor(glm::vec4(1));
}

void AppData::OnClick() {
    auto link = StoreLinks::Details(packageName);
    if (!link) {
        engine::Log::Warning(kBadStoreLinkLine);
        return;
    }
    engine::Application::Current().OpenURL(*link);
}

std::optional<engine::AdCreative> AppData::AsCreative() const {
    auto link = StoreLinks::Details(packageName);
    if (!link) return std::nullopt;
    return engine::AdCreative{appName ? appName->text() : std::string(), iconSprite, *link};
}

}  // namespace klondike
