/*
 * One function-local ProgramState, created on first call, shared program-wide.
 */
#include "core/frame/program_state.h"

namespace vessilo {

ProgramState& Program() {
    static ProgramState state;
    return state;
}

}  // namespace vessilo
