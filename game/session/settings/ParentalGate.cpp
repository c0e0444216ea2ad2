/*
 * Makes arithmetic riddles by drawing numbers until they fit the chosen form, and compares typed
 * text with the stored answer.
 */
#include "game/session/settings/ParentalGate.h"

#include "engine/core/Random.h"

ParentalGate::Riddle ParentalGate::Make(engine::Random& random) {
    Riddle r;
    r.form = random.RangeInclusive(0, 1) == 0 ? 1 : 2;
    if (r.form == 1) {
        // Redraw while c equals b, which would make the answer simply a, or while a - c is not
        // positive. 7, 3, 5 passes: 7 - 3 + 5 = 9.
        do {
            r.a = random.RangeInclusive(1, 10);
            r.c = random.RangeInclusive(1, 10);
            r.b = random.RangeInclusive(1, 10);
        } while (r.c == r.b || r.c >= r.a);
        r.text = std::to_string(r.a) + " - " + std::to_string(r.c) + " + " + std::to_string(r.b);
        r.answer = std::to_string(r.a - r.c + r.b);
    } else {
        do {
            r.a = random.RangeInclusive(1, 15);
            r.c = random.RangeInclusive(1, 15);
            r.b = random.RangeInclusive(1, 15);
        } while (r.c == r.b || r.b >= r.a + r.c);
        r.text = std::to_string(r.a) + " + " + std::to_string(r.c) + " - " + std::to_string(r.b);
        r.answer = std::to_string(r.a + r.c - r.b);
    }
    return r;
}

void ParentalGate::NewRiddle(engine::Random& random) {
    m_riddle = Make(random);
}

bool ParentalGate::Accepts(std::string_view typed) const {
    // Clear leaves the answer empty, so without hasRiddle an empty input would match it.
    return hasRiddle() && typed == m_riddle.answer;
}
