#pragma once
// Whether synthetic keys can reach a window at all. Windows drops the keys that a process sends
// to the windows of a process at a higher integrity level (User Interface Privilege Isolation):
// a target run as administrator receives nothing from an ordinary Kazelo, and no call says so.
#include <cstdint>
#include <optional>

namespace kazelo {

// Integrity levels as Windows numbers them (the last sub-authority of the level's SID).
inline constexpr std::uint32_t kIntegrityLow = 0x1000;
inline constexpr std::uint32_t kIntegrityMedium = 0x2000;
inline constexpr std::uint32_t kIntegrityHigh = 0x3000;
inline constexpr std::uint32_t kIntegritySystem = 0x4000;

// `target` is the level of the target's process, nullopt when it could not be read: an
// ordinary process may query every process of its own user and level, so a process it may not
// query runs above it (elevated, a service, another user's). `own` is Kazelo's level.
constexpr bool KeysBlockedByPrivilege(std::optional<std::uint32_t> target, std::uint32_t own) {
    return !target || *target > own;
}

// Status-line note: the target runs with more rights than Kazelo, so no key is sent.
// The text is on the clipboard all the same, for the user's own paste.
inline constexpr char kElevatedTargetNote[] =
    "貼り付け先は管理者として実行中です: 手で貼り付けてください";

}  // namespace kazelo
