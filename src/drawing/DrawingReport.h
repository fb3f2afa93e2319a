// The drawing's fields of the headless report (docs/cli.md): line count, stroke length and
// the newest line object.
#pragma once

namespace qb {
class Report;
}

void AddDrawingReport(qb::Report& report);
