// Fields of packed records (macro records and events) may sit at misaligned addresses, and
// GoogleTest's assertions take their arguments by reference: compare a copy of the field.
#pragma once

namespace pexon::test {

template <typename T>
constexpr T Copy(T value) {
    return value;
}

}  // namespace pexon::test
