/*
 * Checks the text field: which typed characters it accepts, when it reports changes, and how focus
 * starts and ends an edit. Some tests call the field directly, others queue text and edit keys and
 * run a frame to deliver them. Text reaches the field only while it is focused, and a tap gives it
 * focus.
 */
#include "UiTestUtil.h"

#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace uitest;

namespace {
// A field with its label and a record of its notices. The label takes no rays, so a tap hits the
// field's own Image.
struct FieldFixture : UiFixture {
    InputField* field = nullptr;
    Text* label = nullptr;
    std::vector<std::string> changes, ends;
    // Declared last and so destroyed first, while the lists its callbacks write to and the field
    // itself still exist.
    SubscriptionSet subs;
    FieldFixture() {
        GameObject& go = Widget("Field", {0, 0}, {300, 40});
        go.AddComponent<Image>();
        field = &go.AddComponent<InputField>();
        GameObject& text = Widget("Text", {0, 0}, {300, 40}, &go);
        label = &text.AddComponent<Text>();
        label->raycastTarget = false;
        field->textComponent = label;
        subs += field->onValueChanged.Subscribe([this](const std::string& s) { changes.push_back(s); });
        subs += field->onEndEdit.Subscribe([this](const std::string& s) { ends.push_back(s); });
    }
};
} // namespace

TEST(InputField, LimitsContentTypesAndControlCharacters) {
    struct Case {
        const char* what;
        InputContentType type;
        int limit;
        const char* typed;
        const char* expected;
    };
    // A limit of 0 means none. Refused characters do not use up the limit: "a-b_c9d" with 4 gives
    // "abc9", and only the d is cut. In the broken UTF-8 row, C3 opens a two-byte character but 28
    // cannot continue it, so C3 is dropped and 28 stays as "(".
    const Case cases[] = {
        {"limit counts characters, not bytes", InputContentType::Standard, 5, "Grüße aus Köln", "Grüße"},
        {"no limit", InputContentType::Standard, 0, "Blitz", "Blitz"},
        {"line breaks and tabs are refused", InputContentType::Standard, 0, "Star\nlight\t!", "Starlight!"},
        {"broken UTF-8 is dropped", InputContentType::Standard, 0, "A\xC3\x28Z\xFF", "A(Z"},
        {"markup stays text", InputContentType::Standard, 0, "<b>Max</b>", "<b>Max</b>"},
        {"integers", InputContentType::IntegerNumber, 0, "-12a3-4", "-1234"},
        {"decimals", InputContentType::DecimalNumber, 0, "3.1.4x", "3.14"},
        {"alphanumeric", InputContentType::Alphanumeric, 4, "a-b_c9d", "abc9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FieldFixture f;
        f.field->contentType = c.type;
        f.field->SetCharacterLimit(c.limit);
        f.field->AppendTyped(c.typed);
        EXPECT_EQ(f.field->text(), c.expected);
        EXPECT_EQ(f.label->text(), c.expected);
        EXPECT_FALSE(f.label->richText());
    }
}

TEST(InputField, SetTextAppliesTheLimitAndNotifiesOnlyOnChange) {
    FieldFixture f;
    f.field->SetCharacterLimit(3);
    f.field->SetText("Pegasus");
    EXPECT_EQ(f.field->text(), "Peg");
    // Cut to "Peg" again, which equals the current text, so no second notice follows.
    f.field->SetText("Pegasus");
    EXPECT_EQ(f.changes, (std::vector<std::string>{"Peg"}));
    EXPECT_FALSE(f.field->AppendTyped("x")); // full
    EXPECT_TRUE(f.field->Backspace());
    EXPECT_EQ(f.field->text(), "Pe");
    // Lowering the limit trims the text already there, from "Pe" to "P", and this counts as a
    // change to report.
    f.field->SetCharacterLimit(1);
    EXPECT_EQ(f.field->text(), "P");
    f.field->SetTextWithoutNotify("Q");
    EXPECT_EQ(f.changes.back(), "P");
}

TEST(InputField, TapFocusesTypingEditsReturnEnds) {
    FieldFixture f;
    f.input.QueueText("ignored"); // not focused yet
    f.Frame();
    EXPECT_EQ(f.field->text(), "");
    f.Tap({640, 360});
    ASSERT_TRUE(f.field->isFocused());
    EXPECT_EQ(f.events->selected(), &f.field->gameObject());
    f.input.QueueText("Lün");
    f.Frame();
    f.input.QueueEditKey(EditKey::Backspace);
    f.Frame();
    EXPECT_EQ(f.field->text(), "Lü");
    f.input.QueueEditKey(EditKey::Return);
    f.Frame();
    EXPECT_FALSE(f.field->isFocused());
    EXPECT_EQ(f.ends, (std::vector<std::string>{"Lü"}));
    EXPECT_EQ(f.changes, (std::vector<std::string>{"Lün", "Lü"}));

    // Tapping elsewhere also ends the edit, once.
    f.Tap({640, 360});
    // The text was not edited this time, yet the end of the edit is still reported.
    f.Tap({10, 10});
    EXPECT_FALSE(f.field->isFocused());
    EXPECT_EQ(f.ends.size(), 2u);
}

TEST(InputField, Utf8LengthCountsCodePoints) {
    EXPECT_EQ(Utf8Length(""), 0u);
    EXPECT_EQ(Utf8Length("abc"), 3u);
    EXPECT_EQ(Utf8Length("Grüße"), 5u);
    EXPECT_EQ(Utf8Length("\xF0\x9F\x90\xB4"), 1u); // a horse face
    // A lead byte without its continuation still counts as one.
    EXPECT_EQ(Utf8Length("\xC3"), 1u);
}
