#pragma once
// The one offscreen Qt application that the user-interface tests of this
// executable share; made by the first test that asks, kept to the end.

void EnsureTestApplication();
