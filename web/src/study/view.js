// SPDX-License-Identifier: MIT
export function setUpStudyView() {}
