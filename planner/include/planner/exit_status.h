// Every status the program ends with, in one place.
#pragma once

namespace planner {

// An ordinary end.
constexpr int kSuccessStatus = 0;
// FAREA.DAT could not be opened: DOS's tool reported it and still ended as an ordinary run.
constexpr int kOpeningFailedStatus = 0;
// The batch script could not be written whole, or a record of FAREA.DAT could not be read.
constexpr int kIncompleteStatus = 1;
// Something DOS has no word for went wrong on the host: the report could not be written, a
// lookup failed for a reason other than a missing name, or the host ran out of what the run
// needs (memory, threads).
constexpr int kHostFailureStatus = 1;
// An option the program does not know: nothing was run.
constexpr int kUsageStatus = 2;
// The drives could not be set up (a DOSBox configuration line that is not read): the run did
// not start.
constexpr int kDriveSetupStatus = 2;
// The batch script could not be created: the untrapped-failure report.
constexpr int kUntrappedFailureStatus = 255;

}  // namespace planner
