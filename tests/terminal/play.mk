# SPDX-License-Identifier: MIT
# The program started the way `make play` starts it: make stays its parent, in the
# same job of the shell.
play:
	"$(POLITY)"
