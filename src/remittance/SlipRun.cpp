/*
 * Keeps one slip runner for the whole process; setting another replaces it.
 */
#include "remittance/SlipRun.h"

namespace {

SlipRunner& Runner() {
    static SlipRunner runner;
    return runner;
}

} // namespace

void SetSlipRunner(SlipRunner runner) {
    Runner() = std::move(runner);
}

const SlipRunner& CurrentSlipRunner() {
    return Runner();
}
