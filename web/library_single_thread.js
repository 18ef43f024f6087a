// The page runs the game on one thread (no cross-origin isolation, so no
// shared memory for workers): the C++ library's hardware_concurrency() says
// so, and the game's helpers that share work out by it make none.
mergeInto(LibraryManager.library, {
  emscripten_num_logical_cores: function () {
    return 1;
  },
});
