#pragma once

namespace wp {

class Engine;

// Script command of the statistics:
//   stats   prints the record, one "NAME VALUE" a line: "classic games 3", ...,
//           "time level 1", "biggest_group 12", "cats 340", "coins 500",
//           "best_run 2", "items paw 1", ...
void RegisterStatsCommands(Engine& engine);

}  // namespace wp
