#pragma once
// Replacing a file so that a failed, interrupted or powered-off write never costs the previous
// contents: the bytes go to a temporary file in `tempFolder`, which is synced to the disk and
// closed, then renamed over `target`, and the folder is synced so the rename lasts too.
// `tempFolder` must be on the same volume as `target`. The temporary's name carries the player
// folder's temporary marker and no part of the target's name, so it fits whatever name fits, the
// course list never shows it, and a later start can clear what an interrupted save left.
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
