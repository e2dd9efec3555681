#pragma once
// The worker icons of the HUD's worker column: an idle, a busy and a "hire one" worker for the
// main yard and for the Ashdeep yard, and the tool badge in its plain and better form.
#include <vector>

#include "painter.hpp"
#include "pictures.hpp"

namespace qf::art {

std::vector<Picture> workerIconPictures();
void drawWorkerIcon(const Painter& p, const Picture& pic);

}  // namespace qf::art
