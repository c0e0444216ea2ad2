#pragma once
// The timer box's stored record: when the box is ready again, how often it was opened, and
// whether the current wait was skipped with a video. Kept under "boxtimer" as the XML document an
// earlier release's object serialiser wrote, declaration included (it names "utf-16" although the
// text is stored as a plain string), so records written then still load and records written now
// read back there.
//
// The stored text is outside input: the reader is bounded, never expands entities, refuses any
// document type declaration, and answers nothing (with the reason) for anything it does not fully
// accept; its caller then starts a new record.
#include "engine/core/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct BoxTimerSaveData {
    // Longer stored texts are not read at all.
    static constexpr size_t kMaxTextBytes = 4096;

    engine::DateTime timeNext;
    int32_t numOpened = 0;
    bool doubled = false;

    // The record as the serialiser writes it.
    std::string ToXml() const;
    // The record in `text`, or none with `error` saying what was wrong.
    static std::optional<BoxTimerSaveData> FromXml(std::string_view text, std::string& error);

    bool operator==(const BoxTimerSaveData& other) const {
        return timeNext == other.timeNext &&
               timeNext.UtcOffsetMinutes() == other.timeNext.UtcOffsetMinutes() &&
               numOpened == other.numOpened && doubled == other.doubled;
    }
};
