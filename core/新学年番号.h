#pragma once

#include <vector>

#include "名簿.h"

// The next year's table opened again on a grade that already has numbers
// shows the pupils in that grade's order, as they were typed: rows by their
// 新しい番号, those without one last, equal ones in the order they came.
// Rows without any 新しい番号 keep the order they have.
void 学年の番号順(std::vector<新学年行>& rows);
