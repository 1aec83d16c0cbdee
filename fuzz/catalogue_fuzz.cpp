// A downloaded catalogue (or a stored copy anyone could have edited) never
// crashes the reader, and a list that is accepted is stored as text that
// reads back as the same entries.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "promo/Catalogue.h"
#include "promo/JsonText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using klondike::Catalogue;
    using klondike::JsonText;
    std::string text(reinterpret_cast<const char*>(data), size);
    auto parsed = JsonText::Parse(text);
    if (!parsed || !parsed->is_object() || !parsed->contains(Catalogue::kSheet)) return 0;
    const auto& list = (*parsed)[Catalogue::kSheet];
    auto entries = Catalogue::Entries(list);
    if (!entries) return 0;
    if (entries->size() > Catalogue::kMaxEntries) std::abort();
    auto stored = JsonText::Parse(JsonText::Dump(Catalogue::Capped(list)));
    if (!stored || !stored->is_array()) std::abort();
    auto reread = Catalogue::Entries(*stored);
    if (!reread || reread->size() != entries->size()) std::abort();
    // The parser accepts only UTF-8 strings, so storing needs no replacement
    // and every entry reads back exactly.
    for (size_t i = 0; i < entries->size(); ++i) {
        const auto& a = (*entries)[i];
        const auto& b = (*reread)[i];
        if (a.name != b.name || a.package != b.package || a.image != b.image) std::abort();
    }
    return 0;
}
