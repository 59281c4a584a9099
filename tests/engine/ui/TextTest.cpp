// Text without a GL context: measuring, wrapping, alignment, rich-text tags, and composite formatting with the
// game's number formats.
#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace engine;

namespace {
// Checks text through what the layout reports, without drawing. The fixture gives each of its
// tests a fresh 400 x 300 label at font size 40; the tests change its properties and read the line
// count, width or glyphs straight away, with no frame in between, so these reads have to reflect
// the latest values. The formatting tests need no scene and compare strings only. One of them
// swaps the current number culture, which is shared state, and puts it back.
struct TextBox : ::testing::Test {
    uitest::UiScene Ui{1000, 1000};
    Text* Label = nullptr;
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to use a
        // null Label.
        ASSERT_TRUE(Font::Get(eFontStyle::Normal).IsValid()) << "DejaVu Sans (fonts-dejavu-core) is missing";
        RectTransform* rt = Ui.AddRect("Label", Ui.Root(), {0.5f, 0.5f}, {0, 0}, {400, 300});
        Label = rt->GetGameObject()->AddComponent<Text>();
        Label->FontSize = 40;
    }
};
} // namespace

TEST_F(TextBox, LongerAndLargerTextMeasuresWider) {
    const Font& font = Font::Get(eFontStyle::Normal);
    EXPECT_GT(font.MeasureWidth("Level 12", 40), font.MeasureWidth("Level 1", 40));
    // Widths grow in proportion to the size, so one string at 80 is twice as wide as at 40, up to
    // float rounding.
    EXPECT_NEAR(font.MeasureWidth("Level 1", 80), 2 * font.MeasureWidth("Level 1", 40), 1e-3f);
    EXPECT_GT(Font::Get(eFontStyle::Bold).MeasureWidth("Level 1", 40), font.MeasureWidth("Level 1", 40));
    EXPECT_EQ(font.MeasureWidth("", 40), 0.0f);
    // The widest line counts; a trailing space does not widen the laid-out line.
    EXPECT_FLOAT_EQ(font.MeasureWidth("ab\nabcd", 40), font.MeasureWidth("abcd", 40));
    Label->SetText("abcd ");
    Label->Wrap = false;
    EXPECT_FLOAT_EQ(Label->PreferredWidth(), font.MeasureWidth("abcd", 40));
}

TEST_F(TextBox, WrapsAtSpacesWithinTheRectangle) {
    Label->SetText("Watch a video to double your coins");
    // With wrapping off the text stays on one line wider than the rectangle, which shows that the
    // extra lines below come from wrapping alone.
    Label->Wrap = false;
    EXPECT_EQ(Label->LineCount(), 1);
    EXPECT_GT(Label->PreferredWidth(), 400.0f);
    Label->Wrap = true;
    const int lines = Label->LineCount();
    EXPECT_GE(lines, 2);
    for (const TextLayout::Line& l : Label->Layout().Lines()) EXPECT_LE(l.Width, 400.0f);
    // Words stay whole: each line holds a run of complete words (spaces draw no glyph).
    const int words[] = {5, 1, 5, 2, 6, 4, 5};
    // Runs on across the lines while the letter count restarts on each. A line of 13 glyphs takes
    // 5 + 1 + 5 + 2 and matches; one of 8 would take 5 + 1 + 5 = 11 and fail, because a word was
    // cut.
    size_t word = 0;
    for (const TextLayout::Line& l : Label->Layout().Lines()) {
        int letters = 0;
        while (word < std::size(words) && letters < l.GlyphCount) letters += words[word++];
        EXPECT_EQ(letters, l.GlyphCount);
    }
    // All seven words were used up, so none was lost at the end of the text.
    EXPECT_EQ(word, std::size(words));
    // A word wider than the rectangle is cut rather than overflowing.
    Label->SetText("Supercalifragilisticexpialidocious");
    EXPECT_GE(Label->LineCount(), 2);
    for (const TextLayout::Line& l : Label->Layout().Lines()) EXPECT_LE(l.Width, 400.0f);
    // Explicit line breaks always break.
    Label->SetText("A\nB\nC");
    // Each line would fit beside the others, so only the line breaks can give three.
    EXPECT_EQ(Label->LineCount(), 3);
}

TEST_F(TextBox, AlignmentPlacesLinesInTheRectangle) {
    Label->SetText("LEVEL 7");
    const float width = Label->PreferredWidth();
    const Rect r = Label->GetRectTransform()->GetRect(); // 400 x 300 around the pivot
    struct Case {
        eTextAlignment Alignment;
        float Left; // where the line starts
        float Row;  // 0 top, 0.5 middle, 1 bottom: where the block sits
    };
    // Right and Center name no vertical side and sit in the middle row.
    for (Case c : {Case{eTextAlignment::TopLeft, r.x, 0},
                   {eTextAlignment::Top, r.x + (r.width - width) / 2, 0},
                   {eTextAlignment::Right, r.x + r.width - width, 0.5f},
                   {eTextAlignment::Center, r.x + (r.width - width) / 2, 0.5f},
                   {eTextAlignment::BottomLeft, r.x, 1},
                   {eTextAlignment::BottomRight, r.x + r.width - width, 1}}) {
        Label->Alignment = c.Alignment;
        const TextLayout& layout = Label->Layout();
        // The top of the block is the first baseline plus the font's ascent, scaled to the label's
        // size.
        const float blockTop =
            layout.Lines().front().Baseline + Font::Get(eFontStyle::Normal).Ascent() * layout.Scale();
        // Y points up, and Row shares out the free height. With y -150, height 300 and a block 50
        // high, the top is at 150 for row 0, 25 for row 0.5 and -100 for row 1.
        const float expectedTop = r.y + r.height - c.Row * (r.height - layout.Height());
        EXPECT_NEAR(layout.Glyphs().front().Pen.x, c.Left, 1e-3f) << int(c.Alignment);
        EXPECT_NEAR(blockTop, expectedTop, 1e-3f) << int(c.Alignment);
    }
}

TEST_F(TextBox, RichTextTagsColourAndEmbolden) {
    // Spaces and known tags give no glyph, so the indices below run over 12of30<i>: 0 and 1 are
    // the coloured digits, 2 is the o and 4 is the bold 3.
    Label->SetText("<color=#FF0000>12</color> of <b>30</b> <i>");
    const auto& glyphs = Label->Layout().Glyphs();
    ASSERT_EQ(glyphs.size(), std::string("12of30<i>").size()); // an unknown tag shows as written
    EXPECT_TRUE(glyphs[0].HasColor);
    EXPECT_EQ(glyphs[1].TagColor, Color::Red());
    EXPECT_FALSE(glyphs[2].HasColor);
    EXPECT_EQ(glyphs[4].Face, &Font::Get(eFontStyle::Bold));
    EXPECT_EQ(glyphs[2].Face, &Font::Get(eFontStyle::Normal));
    Label->RichText = false;
    // With rich text off each tag character becomes a glyph, and only the three spaces drop out.
    EXPECT_EQ(Label->Layout().Glyphs().size(), std::string("<color=#FF0000>12</color>of<b>30</b><i>").size());
}

TEST(TextFormat, CompositeFormatsWithTheGamesNumberFormats) {
    struct Case {
        std::string Expected, Actual;
    };
    // Rounding comes before zeros are dropped: 99.999 becomes 100.00 and then 100, and 999.999
    // becomes 1000 without moving on to the next unit. D2 is a minimum width, so 123 keeps its
    // three digits.
    const Case cases[] = {
        {"3 / 5", Text::Format("{0} / {1}", 3, 5)},
        {"+250", Text::Format("+{0}", 250)},
        {"LEVEL 07", Text::Format("LEVEL {0:D2}", 7)},
        {"LEVEL 123", Text::Format("LEVEL {0:D2}", 123)},
        // Shortened amounts: at most one or two decimals, half away from zero, trailing zeros dropped.
        {"12.35k", Text::Format("{0:0.##}k", 12345 / 1000.0)},
        {"100k", Text::Format("{0:0.##}k", 99999 / 1000.0)},
        {"123.5k", Text::Format("{0:0.#k}", 123456 / 1000.0)},
        {"1000k", Text::Format("{0:0.#}k", 999999 / 1000.0)},
        {"1.23M", Text::Format("{0:0.##}M", 1234567 / 1000000.0)},
        {"10", Text::Format("{0:0.##}", 10.0)},
        {"0.5", Text::Format("{0:0.##}", 0.5)},
        {"-2.5", Text::Format("{0:0.#}", -2.45)},
        {"1,234,567", Text::Format("{0:N0}", 1234567)},
        {"3.14", Text::Format("{0:F2}", 3.14159)},
        {"50%", Text::Format("{0:P0}", 0.5)},
        {"   7|7   |", Text::Format("{0,4}|{0,-4}|", 7)},
        {"{0} and Ann", Text::Format("{{0}} and {0}", "Ann")},
        {"0.25", Text::Format("{0}", 0.25)},
        // What the text cannot fill is kept as written.
        {"{2} left", Text::Format("{2} left", 1)},
        {"{0", Text::Format("{0", 1)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.Actual, c.Expected);
}

TEST(TextFormat, NumbersFollowTheCurrentCulture) {
    NumberCulture german;
    ASSERT_TRUE(NumberCulture::FromName("de-DE", german));
    // Kept as a copy, so the culture can be restored after the change. The checks in between are
    // non-fatal, so a mismatch does not skip the restore.
    const NumberCulture before = NumberCulture::Current();
    NumberCulture::SetCurrent(german);
    EXPECT_EQ(Text::Format("{0:0.#}k", 12.54), "12,5k");
    EXPECT_EQ(Text::Format("{0:N0}", 1234567), "1.234.567");
    NumberCulture::SetCurrent(before);
    EXPECT_FALSE(NumberCulture::FromName("xx-YY", german));
}

// Load reports a bad path by returning null, so its result needs a null check, while fonts from
// Get are checked with IsValid.
TEST(TextFont, AMissingFontFileIsAnError) { EXPECT_EQ(Font::Load("/nonexistent/Font.ttf"), nullptr); }
