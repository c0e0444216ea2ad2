#pragma once
// One possible content of the timer box: how many coins it pays (from `coinsMin` up to, not
// including, `coinsMax`) and how much likelier than others it is drawn (`randomBonus` + 1 times).
// Authored with the box.
#include "engine/scene/FieldArchive.h"

#include <cstdint>
#include <random>
#include <string>

struct BoxContent {
    std::string editorID;
    int32_t __randomBonus = 0;
    int32_t coinsMin = 0;
    int32_t coinsMax = 0;

    int32_t randomBonus() const { return __randomBonus < 0 ? 0 : __randomBonus; }

    void VisitFields(engine::FieldArchive& a) {
        a("editorID", editorID);
        a("__randomBonus", __randomBonus);
        a("coinsMin", coinsMin);
        a("coinsMax", coinsMax);
    }

    // A maximum at or below the minimum (an authoring slip) pays the minimum.
    int32_t GetCoins(std::mt19937& random) const {
        if (coinsMax - 1 <= coinsMin) return coinsMin;
        std::uniform_int_distribution<int32_t> pick(0, coinsMax - coinsMin - 1);
        return coinsMin + pick(random);
    }
};
