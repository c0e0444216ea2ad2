#pragma once
// Replacing a file so that a failed or interrupted write never costs the previous contents:
// the bytes go to a temporary file in `tempFolder`, which is flushed and closed, then renamed
// over `target`. `tempFolder` must be on the same volume as `target`; callers keep it outside
// folders that are listed as content, so a left-over temporary file never shows up there.
//
// A small local helper until the engine's storage layer offers the same; kept behind one
// function so it can be swapped without touching its callers.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

// Returns false and fills `error` when anything failed; the target is then unchanged and the
// temporary file is removed.
bool WriteFileAtomically(const std::filesystem::path& target, const std::filesystem::path& tempFolder,
                         std::span<const uint8_t> bytes, std::string& error);
