#include <gtest/gtest.h>

#include <functional>

#include "platform/Canvas.h"
#include "platform/HorizontalLayoutGroup.h"
#include "platform/Image.h"
#include "support/UiSceneFixture.h"

using namespace engine;

class CanvasTest : public UiSceneFixture {
protected:
    Canvas* AddCanvas(Node* parent, const std::string& name, int sortOrder = 0) {
        Node* n = parent ? parent->CreateChild(name) : scene.AddRoot(std::make_unique<Node>(name));
        auto* canvas = n->AddComponent<Canvas>();
        canvas->sortOrder = sortOrder;
        return canvas;
    }
};

TEST(CanvasScaleFactor, MatchesWidthAndHeightGeometrically) {
    struct Case {
        glm::vec2 screen;
        float match;
        float factor;
    };
    const Case cases[] = {
        {{1080, 1920}, 0.5f, 1.0f},    {{540, 960}, 0.5f, 0.5f},   {{1920, 1080}, 0.5f, 1.0f},
        {{1280, 720}, 0.5f, 0.6667f},  {{720, 1280}, 0.5f, 0.6667f}, {{2160, 960}, 0.5f, 1.0f},
        {{540, 1920}, 0.0f, 0.5f},     {{540, 1920}, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Canvas::ComputeScaleFactor(c.screen, {1080, 1920}, c.match), c.factor, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST(CanvasScaleFactor, DegenerateSizesGiveOne) {
    EXPECT_EQ(Canvas::ComputeScaleFactor({0, 960}, {1080, 1920}, 0.5f), 1.0f);
    EXPECT_EQ(Canvas::ComputeScaleFactor({540, 960}, {1080, -1}, 0.5f), 1.0f);
}

TEST_F(CanvasTest, FitsTheScreenSoLayoutUnitsMapOntoPixels) {
    Screen::SetSize(540, 960);
    Canvas* canvas = AddCanvas(nullptr, "Canvas");
    Node* n = canvas->node();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_EQ(n->localScale(), glm::vec3(0.5f, 0.5f, 1));
    EXPECT_EQ(n->size(), glm::vec2(1080, 1920)) << "the canvas keeps the reference size in its own units";
    EXPECT_EQ(n->position(), glm::vec3(270, 480, 0));

    // A child pinned to the canvas's upper-left corner sits at the screen's.
    Node* corner = n->CreateChild("Corner");
    corner->SetAnchors({0, 1}, {0, 1});
    corner->SetPivot({0, 1});
    corner->SetSizeDelta({100, 100});
    EXPECT_NEAR(corner->position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(corner->position().y, 960.0f, 1e-3f);
    auto corners = corner->GetWorldCorners();
    EXPECT_NEAR(corners[3].x, 50.0f, 1e-4f) << "100 layout units are 50 pixels";
}

TEST_F(CanvasTest, FollowsTheScreenWhenItChanges) {
    Canvas* canvas = AddCanvas(nullptr, "Canvas");
    Node* n = canvas->node();
    Node* row = n->CreateChild("Row");
    row->StretchToParent();
    row->AddComponent<HorizontalLayoutGroup>()->SetChildAlignment(ChildAlignment::MiddleRight);
    Node* item = row->CreateChild("Item");
    item->SetSizeDelta({100, 100});
    Step();
    ASSERT_NEAR(item->GetWorldCorners()[2].x, 1080.0f, 1e-3f);

    Screen::SetSize(1280, 720);
    Step();
    EXPECT_NEAR(canvas->scaleFactor(), 0.6667f, 1e-4f);
    EXPECT_NEAR(n->position().x, 640.0f, 1e-3f);
    EXPECT_NEAR(n->position().y, 360.0f, 1e-3f);
    EXPECT_NEAR(n->size().x * canvas->scaleFactor(), 1280.0f, 1e-2f);
    EXPECT_NEAR(n->size().y * canvas->scaleFactor(), 720.0f, 1e-2f);
    EXPECT_NEAR(item->GetWorldCorners()[2].x, 1280.0f, 1e-2f) << "the stretched layout followed the new size";
    EXPECT_NEAR(item->GetWorldCorners()[2].y - item->GetWorldCorners()[3].y, 100 * 0.6667f, 1e-2f);
}

// A minimum lowers the factor only where the screen would give fewer units.
TEST(CanvasScaleFactor, AMinimumSizeLowersTheFactorOnlyWhereTheScreenIsTooSmallForIt) {
    struct Case {
        glm::vec2 screen, minimum;
        float factor;
    };
    const Case cases[] = {
        {{540, 960}, {1080, 1905}, 0.5f},       // the reference shape has room: unchanged
        {{390, 844}, {1080, 1905}, 0.3611f},    // too narrow: the width decides
        {{1200, 1200}, {1080, 1905}, 0.6299f},  // too low: the height decides
        {{2560, 1080}, {1590, 1080}, 1.0f},     // the geometric mean would give 1.1547
        {{960, 540}, {1590, 1080}, 0.5f},
        {{960, 540}, {0, 0}, 0.5f},             // no minimum
    };
    for (const Case& c : cases) {
        float factor = Canvas::LimitToMinimum(Canvas::ComputeScaleFactor(c.screen, {1080, 1920}, 0.5f), c.screen,
                                              c.minimum);
        EXPECT_NEAR(factor, c.factor, 1e-4f) << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(CanvasTest, ANewMinimumSizeRefitsTheCanvasAtOnce) {
    Screen::SetSize(390, 844);
    Canvas* canvas = AddCanvas(nullptr, "Canvas");
    ASSERT_LT(canvas->node()->size().x, 1000.0f);
    canvas->SetMinimumSize({1080, 1905});
    EXPECT_NEAR(canvas->node()->size().x, 1080.0f, 1e-2f) << "no frame needed";
    EXPECT_NEAR(canvas->node()->size().y, 844.0f / 390.0f * 1080.0f, 1e-1f);
    Screen::SetSize(1200, 1200);
    Step();
    EXPECT_NEAR(canvas->node()->size().y, 1905.0f, 1e-1f) << "kept when the screen changes";
}

TEST(ScreenSize, IsRaisedToTheMinimumOfItsOrientation) {
    struct Case {
        int w, h, wantW, wantH;
    };
    const Case cases[] = {{300, 400, 320, 480}, {540, 400, 540, 400}, {400, 300, 480, 320},
                          {100, 100, 320, 480}, {320, 480, 320, 480}, {3840, 2160, 3840, 2160}};
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        EXPECT_EQ(Screen::width(), c.wantW) << c.w << "x" << c.h;
        EXPECT_EQ(Screen::height(), c.wantH) << c.w << "x" << c.h;
    }
    Screen::SetSize(540, 960);
}

TEST_F(CanvasTest, IgnoresAScreenSizeThatIsNotPositive) {
    Canvas* canvas = AddCanvas(nullptr, "Canvas");
    canvas->FitScreen(0, 100);
    EXPECT_EQ(canvas->scaleFactor(), 1.0f);
    EXPECT_EQ(canvas->node()->size(), glm::vec2(1080, 1920));
    EXPECT_TRUE(Log::Contains("Canvas: ignored a screen size that is not positive"));
}

TEST_F(CanvasTest, DrawOrderIsBySortOrderThenTreeOrder) {
    Canvas* top = AddCanvas(nullptr, "Top", 5);
    Canvas* first = AddCanvas(root, "First", 0);
    Canvas* second = AddCanvas(root, "Second", 0);
    Canvas* back = AddCanvas(nullptr, "Back", -1);
    Canvas* hidden = AddCanvas(root, "Hidden", 1);
    hidden->node()->SetActive(false);
    Canvas* nested = AddCanvas(first->node(), "Nested", 9);
    EXPECT_EQ(Canvas::AllInDrawOrder(scene), (std::vector<Canvas*>{back, first, second, top}));

    Image* inNested = nested->node()->AddComponent<Image>();
    Image* loose = root->AddComponent<Image>();
    Image* inFirst = first->node()->CreateChild("Img")->AddComponent<Image>();
    Image* inBack = back->node()->AddComponent<Image>();
    EXPECT_EQ(Canvas::GraphicsInDrawOrder(scene), (std::vector<Graphic*>{inBack, inNested, inFirst, loose}))
        << "a nested canvas draws inside its parent's tree; graphics under no canvas come last";

    // Components added to nodes already asked count from then on.
    Image* looseToo = root->AddComponent<Image>();
    Node* late = root->CreateChild("Late");
    Image* inLate = late->AddComponent<Image>();
    EXPECT_EQ(Canvas::GraphicsInDrawOrder(scene),
              (std::vector<Graphic*>{inBack, inNested, inFirst, loose, looseToo, inLate}));
    late->AddComponent<Canvas>()->sortOrder = -5;
    EXPECT_EQ(Canvas::GraphicsInDrawOrder(scene),
              (std::vector<Graphic*>{inLate, inBack, inNested, inFirst, loose, looseToo}));
}

// The draw order is remembered between frames; each kind of change must
// still reach it, asked right after the change with nothing else between.
TEST_F(CanvasTest, TheRememberedDrawOrderFollowsEveryKindOfChange) {
    struct Change {
        const char* what;
        std::function<void(Node& a, Node& b, Canvas& front)> apply;
        std::vector<std::string> order;
    };
    const std::vector<Change> changes{
        {"nothing", [](Node&, Node&, Canvas&) {}, {"A", "B", "F"}},
        {"a graphic switched off", [](Node& a, Node&, Canvas&) { a.GetComponent<Image>()->SetEnabled(false); },
         {"B", "F"}},
        {"a graphic switched off, then on",
         [](Node& a, Node&, Canvas&) {
             a.GetComponent<Image>()->SetEnabled(false);
             (void)Canvas::GraphicsInDrawOrder(*a.scene());
             a.GetComponent<Image>()->SetEnabled(true);
         },
         {"A", "B", "F"}},
        {"a node switched off", [](Node&, Node& b, Canvas&) { b.SetActive(false); }, {"A", "F"}},
        {"siblings reordered", [](Node& a, Node&, Canvas&) { a.SetSiblingIndex(1); }, {"B", "A", "F"}},
        {"a canvas moved back", [](Node&, Node&, Canvas& front) { front.sortOrder = -1; }, {"F", "A", "B"}},
        {"a node moved to the other canvas", [](Node& a, Node&, Canvas& front) { a.SetParent(front.node(), false); },
         {"B", "F", "A"}},
        {"a graphic added", [](Node& a, Node&, Canvas&) { a.CreateChild("A2")->AddComponent<Image>(); },
         {"A", "A2", "B", "F"}},
        {"a node removed", [&](Node&, Node& b, Canvas&) { scene.Destroy(&b); }, {"A", "F"}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        Canvas* back = AddCanvas(nullptr, "Back", 0);
        Canvas* front = AddCanvas(nullptr, "Front", 1);
        Node* a = back->node()->CreateChild("A");
        Node* b = back->node()->CreateChild("B");
        for (Node* n : {a, b, front->node()->CreateChild("F")}) n->AddComponent<Image>();
        ASSERT_EQ(Canvas::GraphicsInDrawOrder(scene).size(), 3u);
        change.apply(*a, *b, *front);
        scene.FlushDestroyed();
        std::vector<std::string> names;
        for (Graphic* g : Canvas::GraphicsInDrawOrder(scene)) names.push_back(g->node()->name());
        EXPECT_EQ(names, change.order);
        scene.Destroy(back->node());
        scene.Destroy(front->node());
        scene.FlushDestroyed();
    }
}
