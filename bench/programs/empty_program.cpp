// SPDX-License-Identifier: MIT
// The yardstick for start-up time and memory: a C++ program that does nothing, built
// and linked with the same flags as the game.
int main() { return 0; }
