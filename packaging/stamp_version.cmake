# SPDX-License-Identifier: MIT
# Copies IN to OUT with every @PROJECT_VERSION@ replaced by VERSION: the web page's
# footer shows the version of the build it belongs to.
# cmake -DIN=... -DOUT=... -DVERSION=... -P stamp_version.cmake
file(READ ${IN} text)
string(REPLACE "@PROJECT_VERSION@" "${VERSION}" text "${text}")
file(WRITE ${OUT}.new "${text}")
file(RENAME ${OUT}.new ${OUT})
