/*
 * Storage for the thread-start test seam; -1 lets every worker start.
 */
#include "calibrator/core/ParallelFor.h"

int g_parallelForThreadsThatStart = -1;
