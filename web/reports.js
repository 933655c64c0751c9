// What brenvik.wasm reports while it works (web/worker_calls.cpp), handed on to the functions the worker
// gives createBrenvik.
mergeInto(LibraryManager.library, {
  reportStippleStep: function (done, planned) {
    Module['onStippleStep'](done, planned);
  },
  reportTourStage: function (stage, stageSize, length) {
    Module['onTourStage'](UTF8ToString(stage, stageSize), length);
  },
});
