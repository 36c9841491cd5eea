// web_pixel_ratio.js - the pixel ratio SDL sizes the canvas's drawing buffer by: the page's
// (Module.offroadPixelRatio, web/offroad-page.js), which caps the device's by a pixel budget.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function() {
    var ratio = Module['offroadPixelRatio'] ? Module['offroadPixelRatio']() : 0;
    return ratio > 0 ? ratio : ((typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0);
  },
});
