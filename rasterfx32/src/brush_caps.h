// The caps-setting calls of the brush tools. Each tool lists its item numbers with the rule
// that turns the caller's bytes into one setting; one lookup serves every tool.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine_access.h"

namespace rfx::caps {

template <typename T>
struct MemberOf;
template <typename Class, typename T>
struct MemberOf<T Class::*> {
  using Owner = Class;
};
template <auto kMember>
using Owner = typename MemberOf<decltype(kMember)>::Owner;

// One item of a tool: its number and how its value (never null) is stored. `Value` is void
// for the tools that may write a corrected value back to the caller.
template <typename Settings, typename Value = const void>
struct Item {
  uint32_t number;
  void (*set)(Settings& settings, Value* value);
};

// 0 once item `number` is set; `unknown` for a null value or a number the tool does not have.
template <typename Settings, typename Value, size_t kCount>
int32_t set(const Item<Settings, Value> (&items)[kCount], Settings& settings, uint32_t number,
            Value* value, int32_t unknown) {
  if (!value) return unknown;
  for (const Item<Settings, Value>& item : items) {
    if (item.number != number) continue;
    item.set(settings, value);
    return 0;
  }
  return unknown;
}

template <typename T>
T read(const void* value) {
  T v{};
  std::memcpy(&v, value, sizeof v);
  return v;
}

// ---- Rules ------------------------------------------------------------------------------

// The member's bytes as the caller passes them: colours (B, G, R), numbers, handles.
template <auto kMember, typename Value>
void copy(Owner<kMember>& s, Value* value) {
  std::memcpy(&(s.*kMember), value, sizeof(s.*kMember));
}

// The first byte, kept as it is.
template <auto kMember, typename Value>
void byte(Owner<kMember>& s, Value* value) {
  s.*kMember = *static_cast<const uint8_t*>(value);
}

// On for any first byte but 0.
template <auto kMember, typename Value>
void flag(Owner<kMember>& s, Value* value) {
  s.*kMember = *static_cast<const uint8_t*>(value) != 0;
}

// On for any 32-bit number but 0.
template <auto kMember, typename Value>
void numberFlag(Owner<kMember>& s, Value* value) {
  s.*kMember = read<int32_t>(value) != 0;
}

// A 32-bit number of at least `kLeast`; a smaller one is raised in the caller's variable too.
template <auto kMember, int32_t kLeast>
void atLeast(Owner<kMember>& s, void* value) {
  int32_t number = read<int32_t>(value);
  if (number < kLeast) {
    number = kLeast;
    std::memcpy(value, &number, sizeof number);
  }
  s.*kMember = number;
}

// An image handle, and the size of that image taken now.
template <auto kImage, auto kSize, typename Value>
void image(Owner<kImage>& s, Value* value) {
  s.*kImage = read<OV_IMAGE>(value);
  s.*kSize = sizeOf(s.*kImage);
}

// An opacity between `least` and 1; NaN gives `least`.
inline double opacity(double fraction, double least) {
  return fraction > least ? std::min(fraction, 1.0) : least;
}

}  // namespace rfx::caps
