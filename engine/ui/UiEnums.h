/*
 * Generates the text-to-value and value-to-text functions for an enumeration, as thin wrappers
 * over engine::ParseEnum and engine::ToName.
 */
#pragma once
// Lets content name a UI enumeration's values: with an EnumNameTable next to the enumeration,
// HOOFLINE_FIELD_ENUM(E) adds the two functions FieldArchive looks for.
#include "engine/core/EnumNames.h"

#include <string_view>

// Use it at namespace scope, since it defines functions; inline lets a header that uses it be
// included in several source files. Text that ParseEnum rejects gives false and leaves value as it
// was, so a default set beforehand survives. The leading ::engine:: makes the lookups resolve from
// other namespaces too.
#define HOOFLINE_FIELD_ENUM(E)                                                                               \
    inline bool ParseEnumName(std::string_view text, E& value) {                                             \
        if (auto parsed = ::engine::ParseEnum<E>(text)) {                                                    \
            value = *parsed;                                                                                 \
            return true;                                                                                     \
        }                                                                                                    \
        return false;                                                                                        \
    }                                                                                                        \
    inline std::string_view EnumToName(E value) {                                                            \
        return ::engine::ToName(value);                                                                      \
    }
