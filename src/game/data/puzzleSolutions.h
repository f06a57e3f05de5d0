#pragma once
// The solutions of the four locks. The scenes check the player's input against these, and the content
// generator draws the clue pictures (flower pot, mirror, book spreads, floor memo) from the same values,
// so a change here changes both the lock and its clue.
#include <array>

namespace game::puzzle {

// Wooden box in view D: five presses of its four-way switch.
enum class Dir { Up, Right, Down, Left };
inline constexpr std::array<Dir, 5> kWoodBoxCode = {Dir::Up, Dir::Right, Dir::Up, Dir::Left, Dir::Down};

// Metal box dial lock in view D (left, middle, right dial). Clue: the mirror under the shelf.
inline constexpr std::array<int, 3> kMetalBoxCode = {4, 7, 1};

// Shelf button lock in view G: the buttons carry a circle (left), a triangle (middle) and a
// square (right). Clue: the code versions of the book's spreads 1 and 2, three shapes each.
enum class ShelfButton { Left, Middle, Right };
inline constexpr std::array<ShelfButton, 6> kShelfButtonCode = {ShelfButton::Left,   ShelfButton::Right,
                                                                ShelfButton::Middle, ShelfButton::Middle,
                                                                ShelfButton::Left,   ShelfButton::Right};

// Switch box dial lock in view H. Clue: the memo laid on the lit floor of view G.
inline constexpr std::array<int, 3> kSwitchBoxCode = {2, 9, 5};

}  // namespace game::puzzle
