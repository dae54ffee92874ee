// Light levels of the landscape: the slope toward the diagonal neighbour, then the
// shadows of higher ground. Light falls from the side of low rows and columns.
#pragma once

// Called by generate on the raw heights: light = slope / LIGHTREFLECTION + 4, 0 to 7.
void computelight();

// Called by generate on the final heights, after computeveg: lowers the light of every
// cell under the shadow line by SHADOWDARKNESS (not below 0).
void computeshadow();
