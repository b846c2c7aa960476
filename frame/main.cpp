#include "frame/program_entry.h"

#include "frame/return_to_caller.h"

namespace mv {

int main(int, char**) { ReturnToCaller(); }

}  // namespace mv
