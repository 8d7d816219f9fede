#pragma once

#include <vector>

#include "Layouts.h"
#include "PupilDataFile.h"

enum class 印刷パターン { 様式1 = 0, 様式2表 = 1, 様式2裏 = 2 };

// One print job: each chosen pupil of the list loaded and printed on a page of
// its own with the pattern's layout. A failure aborts the job and is thrown
// on (印刷エラー); a pupil that cannot be loaded is reported by the data file
// routine, is not printed, and the run goes on.
void 印刷実行(PrintSurface& surface, 印刷文脈& c, PupilRecord& record, const PupilDataFile& data,
              const 児童リスト& list, const std::vector<int>& lines, 印刷パターン pattern);
