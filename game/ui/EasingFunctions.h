#pragma once
// Lookup from curve name to curve function. Easers resolve their curve here once, when their
// ease type changes, never per query.
//
// Owner: the process; EasingFunctions::EaseFunction is a constant table, ready before first use
// and read-only afterwards.
#include "game/ui/EaseCore.h"

class EaseFunctionIndexer {
public:
    // The curve of the same name. A value outside the table (a corrupt or newer content file)
    // logs a warning and answers the Invalid curve, so the transition just ends at once.
    Ease operator[](EaseType type) const;
};

struct EasingFunctions {
    static const EaseFunctionIndexer EaseFunction;
};
