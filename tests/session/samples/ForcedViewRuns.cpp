// Every run of records in the whole test program is read through the view, so that the tests of the readers,
// the curves and the cut files, written for whichever path a run takes, also run over this path alone.

#include "session/samples/SampleWindow.h"

namespace {

const ScopedSampleRunPath g_forcedPath{SampleRunPath::View};

} // namespace
