#pragma once
// ParentalGate: the arithmetic riddle an adult solves before the game leaves itself (a web page,
// the mail composer, a purchase with real money). Two forms, chosen half and half, whose partial
// results stay positive: "a - c + b" with numbers 1 to 10 (answers 2 to 19) and "a + c - b" with
// numbers 1 to 15 (answers 1 to 29). The answer is compared as text, exactly; nothing is ever
// accepted while no riddle has been made, so an empty field never opens anything. A value type:
// each entry to the gate makes a new riddle.
#include <string>
#include <string_view>

namespace engine {
class Random;
}

class ParentalGate {
public:
    struct Riddle {
        std::string text;   // "7 - 3 + 5"
        std::string answer; // "9"
        int a = 0, c = 0, b = 0;
        int form = 0; // 1 or 2
    };

    static Riddle Make(engine::Random& random);

    // A new riddle replaces the last; its answer is what Accepts compares with.
    void NewRiddle(engine::Random& random);
    const Riddle& riddle() const { return m_riddle; }
    bool hasRiddle() const { return !m_riddle.answer.empty(); }
    // True only for the exact answer of the current riddle.
    bool Accepts(std::string_view typed) const;
    // After an answer, right or wrong, the gate has to be entered again.
    void Clear() { m_riddle = {}; }

private:
    Riddle m_riddle;
};
