#pragma once
// The newest round this device holds, as every screen and job reads it.

// Reads "CurRound" (LottoInfo) with its progress and error lines.
bool ReadCurrentRound(int* round);
