// The page's side of the web host: the canvas, the clock, the beep and the
// end of the program. The DOM work is left to the page's own script
// (window.nusteligon, set up by index.html); what needs the program's memory
// is done here.
mergeInto(LibraryManager.library, {
  // Whether AltGr is held in the key press being handled, which the C side's
  // event record cannot say. A listener that runs before the program's own
  // (registered earlier, in the same capture phase) notes it on each press.
  nus_web_alt_graph__postset:
    'if (typeof window !== "undefined") window.addEventListener("keydown", function (e) {' +
    ' Module.nusAltGraph = !!(e.getModifierState && e.getModifierState("AltGraph")); }, true);',
  nus_web_alt_graph: function () {
    return Module.nusAltGraph ? 1 : 0;
  },

  nus_web_enter_display: function () {
    var page = window.nusteligon;
    return page && page.enterDisplay() ? 1 : 0;
  },

  // Puts the dirty rectangle of the canvas's pixels (width x height device
  // pixels, RGBA) on the canvas, none when it is empty, and tells the page
  // how many keys the program has taken.
  nus_web_paint: function (rgba, width, height, dirtyX, dirtyY, dirtyWidth, dirtyHeight,
                           keysTaken) {
    var image = null;
    if (dirtyWidth > 0 && dirtyHeight > 0) {
      // A fresh view of the memory every time: a view made earlier is dead
      // once the memory has grown.
      image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4),
                            width, height);
    }
    window.nusteligon.paint(image, dirtyX, dirtyY, dirtyWidth, dirtyHeight, keysTaken);
  },

  // Where the picture lies on the canvas and how it is scaled (device
  // pixels; filter 0 exact whole-number blocks, 1 sharp, 2 area-averaged).
  nus_web_picture_placed: function (x, y, width, height, wholeScale, filter) {
    window.nusteligon.picturePlaced(x, y, width, height, wholeScale, filter);
  },

  nus_web_seconds_since_midnight: function () {
    var d = new Date();
    return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) +
           d.getMilliseconds() / 1000;
  },

  // Browsers let a page make sound only after a user's gesture: the audio
  // context is made, or resumed, from the key press.
  nus_web_unlock_audio: function () {
    var page = window.nusteligon;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!page || !Context) return;
    if (!page.audio) {
      try {
        page.audio = new Context();
      } catch (e) {
        return;
      }
    }
    if (page.audio.state === 'suspended') page.audio.resume();
  },

  // The console bell: a short square tone at the pitch and for the time the
  // program gives (platform/shared/pc/bell_tone.h), a new oscillator each time.
  nus_web_beep: function (hz, seconds) {
    var page = window.nusteligon;
    var ctx = page && page.audio;
    if (!ctx) return;
    var osc = ctx.createOscillator();
    var gain = ctx.createGain();
    osc.type = 'square';
    osc.frequency.value = hz;
    gain.gain.value = 0.08;
    osc.connect(gain);
    gain.connect(ctx.destination);
    osc.onended = function () {
      osc.disconnect();
      gain.disconnect();
    };
    var t = ctx.currentTime;
    osc.start(t);
    osc.stop(t + seconds);
  },

  nus_web_write_report: function (text, length) {
    window.nusteligon.report(UTF8ToString(text, length));
  },

  // The text copy of the screen, 60 lines, each time a character changes.
  nus_web_screen_text: function (text, length) {
    window.nusteligon.screenText(UTF8ToString(text, length));
  },

  // What a screen reader says after a key.
  nus_web_announce: function (text, length) {
    window.nusteligon.announce(UTF8ToString(text, length));
  },

  nus_web_restore_display: function () {
    window.nusteligon.restoreDisplay();
  },

  nus_web_program_ended: function (status) {
    window.nusteligon.programEnded(status);
  },
});
