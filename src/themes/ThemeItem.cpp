#include "themes/ThemeItem.h"

#include <charconv>
#include <string_view>

#include "platform/Node.h"
#include "platform/Prefs.h"
#include "platform/Text.h"
#include "themes/ThemeManager.h"

namespace klondike {

void ThemeItem::Awake() {
    // The record fields were copied in before this runs: the tag shows only
    // for an entry still for sale.
    if (!PriceTag) return;
    bool forSale = !Owned();
    PriceTag->SetActive(forSale);
    if (!forSale) return;
    if (auto* label = PriceTag->GetComponentInChildren<engine::Text>(true)) label->SetText(PriceLabel(price));
}

void ThemeItem::Start() {
    if (itemImage) itemImage->SetSprite(sprite);
    // A rebuilt list shows the downloads its old entries showed.
    if (ThemeManager::instance) ShowDownload(ThemeManager::instance->DownloadOf(id, themeItem));
}

void ThemeItem::OnClick() {
    ThemeManager* shop = ThemeManager::instance;
    if (!shop) return;
    // An owned entry whose art is still to come (or failed to come) is
    // fetched again by the same tap.
    if (Owned())
        shop->Apply(id, themeItem);
    else
        shop->BuyItem(id, themeItem);
}

void ThemeItem::ShowDownload(ThemeManager::Download state) {
    if (!DownloadStatus) return;
    DownloadStatus->SetActive(state != ThemeManager::Download::None);
    if (auto* label = DownloadStatus->GetComponentInChildren<engine::Text>(true))
        label->SetText(state == ThemeManager::Download::Failed ? kFailedText : kLoadingText);
    if (DownloadSpinner) DownloadSpinner->SetActive(state == ThemeManager::Download::Running);
}

bool ThemeItem::IsBought(int id, Enums::ThemeItem kind) {
    std::string key = ThemeManager::BoughtListKey(kind);
    std::string list = key.empty() ? std::string() : engine::Prefs::Current().GetString(key);
    // Every id is followed by a comma, so the piece after the last comma is
    // never an id. A piece that is not a whole decimal number (a damaged
    // store) matches nothing.
    std::string_view rest = list;
    for (size_t comma = rest.find(','); comma != std::string_view::npos; comma = rest.find(',')) {
        std::string_view piece = rest.substr(0, comma);
        rest.remove_prefix(comma + 1);
        int value = 0;
        auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        if (error == std::errc() && end == piece.data() + piece.size() && !piece.empty() && value == id) return true;
    }
    return false;
}

std::string ThemeItem::PriceLabel(int price) { return std::to_string(price) + " ₹"; }

}  // namespace klondike
