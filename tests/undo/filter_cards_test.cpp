#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/Node.h"
#include "undo/SaveManager.h"

using klondike::CardInfo;
using klondike::Parametres;
using klondike::SaveManager;

namespace {
// A snapshot entry recorded on pile, at childOrder; tag marks it in the result.
std::pair<klondike::Card*, CardInfo> Entry(engine::Node& pile, int childOrder, float tag) {
    Parametres p;
    p.lastParent = &pile;
    p.lastChildOrder = childOrder;
    p.lastPosition = {tag, 0, 0};
    return {nullptr, CardInfo(p, nullptr)};
}

std::vector<float> Tags(const std::vector<CardInfo>& infos) {
    std::vector<float> tags;
    for (const auto& info : infos) tags.push_back(info.GetPos().x);
    return tags;
}
}  // namespace

TEST(UndoFilterTest, WasteThenStockReversedThenLowestCardPerPile) {
    engine::Node waste("Waste"), stock("Stock"), column1("Tableau1"), column2("Tableau2"), foundation("Foundation1");
    std::vector<std::pair<klondike::Card*, CardInfo>> entries{
        Entry(column1, 3, 1),  Entry(waste, 5, 2),  Entry(stock, 0, 3),      Entry(column2, 2, 4),
        Entry(column1, 1, 5),  Entry(stock, 1, 6),  Entry(waste, 6, 7),      Entry(column1, 1, 8),
        Entry(column2, 4, 9),  Entry(foundation, 12, 10), Entry(stock, 2, 11),
    };
    // Tableau1 keeps entry 5 (order 1; the later equal order 1 does not replace it)
    // in the place of the pile's first entry; Tableau2 keeps 4; the foundation 10.
    EXPECT_EQ(Tags(SaveManager::FilterCardsToAnimate(entries)), (std::vector<float>{2, 7, 11, 6, 3, 5, 4, 10}));
}

TEST(UndoFilterTest, PilesAreToldApartByNodeAndWasteAndStockByName) {
    // Two different columns with the same name are still two piles; a pile is
    // the waste or the stock only by its name.
    engine::Node a("Tableau"), b("Tableau"), stockLike("StockSlot"), namedWaste("Waste");
    std::vector<std::pair<klondike::Card*, CardInfo>> entries{
        Entry(a, 4, 1), Entry(b, 2, 2), Entry(stockLike, 1, 3), Entry(a, 0, 4), Entry(stockLike, 0, 5),
        Entry(namedWaste, 0, 6),
    };
    EXPECT_EQ(Tags(SaveManager::FilterCardsToAnimate(entries)), (std::vector<float>{6, 4, 2, 5}));
    EXPECT_TRUE(SaveManager::FilterCardsToAnimate({}).empty());
}
