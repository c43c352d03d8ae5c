// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// The timeline's spring: a response of 0.28 s, critically damped (damping
// fraction 1), no blend. SpringAnimation steps every 16 ms, adding
// `spring × distance − damping × velocity` to the velocity at each step, so
// the stiffness (2π / 0.28 s)² ≈ 503.5 /s² and the damping coefficient
// 2 × 2π / 0.28 s ≈ 44.9 /s become 503.5 × 0.016 and 44.9 × 0.016 per step.
SpringAnimation {
    spring: 8.056
    damping: 0.718
    epsilon: 0.25
}
