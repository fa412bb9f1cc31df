#pragma once
// Memory that runs out on demand. The test programs replace the global
// operator new; while a limit is in force, any allocation of at least that
// many bytes made by the thread that set it fails with std::bad_alloc, as it
// would on a machine whose memory is taken. Other threads (the dialog
// answerers) and smaller allocations go on as usual.
#include <cstddef>

class AllocationLimit {
   public:
    explicit AllocationLimit(size_t bytes);
    ~AllocationLimit();
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

    // How many allocations were refused while this limit was in force.
    size_t refused() const;
};
