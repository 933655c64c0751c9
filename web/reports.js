// What brenvik.wasm reports while it works (web/worker_calls.cpp), handed on to the functions the worker
// gives createBrenvik. Arrays are copied out of brenvik.wasm's memory, which the next call reuses.
mergeInto(LibraryManager.library, {
  reportDots: function (pen, dots, count, done, planned) {
    Module['onDots'](pen, HEAPF32.slice(dots >> 2, (dots >> 2) + 3 * count), done, planned);
  },
  reportTour: function (stage, stageSize, length, secondsLeft, order, count) {
    Module['onTour'](
      UTF8ToString(stage, stageSize),
      length,
      secondsLeft,
      count ? HEAP32.slice(order >> 2, (order >> 2) + count) : null,
    );
  },
});
