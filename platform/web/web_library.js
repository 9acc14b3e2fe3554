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

  // The user has asked the system for less motion on screen.
  nus_web_less_motion: function () {
    return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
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

  // The display refreshes the program has rested through: the web host's
  // pacing clock, one frame a refresh.
  nus_web_refreshes: function () {
    return Module.nusRefreshes || 0;
  },

  // The program's rest: its Asyncify sleep, until the display's next
  // refresh or a key, whichever comes first. A refresh wakes it inside the
  // browser's own frame callback, so the frame it paints next is in that
  // refresh; a key wakes it as soon as the key's event is handled, so the
  // key is taken at once. Refreshes come at most about 80 times a second:
  // every one of a 60 or 75 Hz display, every other one of a 120 or 144 Hz
  // display, where the program's passes would otherwise cost twice as much
  // for frames no one can tell apart. A tab not on view gets no refreshes:
  // there a timer keeps the program's clock loops going, slowly, and a tab
  // that goes out of view wakes the program so that its next rest sets one.
  nus_web_rest__postset:
    'if (typeof document !== "undefined") document.addEventListener("visibilitychange", function () {' +
    ' if (document.hidden && Module.nusWake) Module.nusWake(); });',
  nus_web_rest: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      var done = false, timer = 0;
      function wake() {
        if (done) return;
        done = true;
        Module.nusWake = null;
        cancelAnimationFrame(frame);
        if (timer) clearTimeout(timer);
        wakeUp();
      }
      var frame = 0;
      function refresh(time) {
        if (time - (Module.nusRefreshedAt || -1e9) < 12) {
          frame = requestAnimationFrame(refresh);
          return;
        }
        Module.nusRefreshedAt = time;
        Module.nusRefreshes = (Module.nusRefreshes || 0) + 1;
        wake();
      }
      frame = requestAnimationFrame(refresh);
      if (document.hidden) timer = setTimeout(wake, 250);
      Module.nusWake = wake;
    });
  },

  // A key has been put in the type-ahead buffer (from the program's own key
  // callback or the keypad): a resting program wakes once that call is over,
  // never inside it.
  nus_web_key_arrived: function () {
    var wake = Module.nusWake;
    if (wake) Promise.resolve().then(wake);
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

  // What a screen reader says after a key; `again` when it says the change
  // due again, which may be the very sentence said last.
  nus_web_announce: function (text, length, again) {
    window.nusteligon.announce(UTF8ToString(text, length), again !== 0);
  },

  // Seconds on a clock that never goes back, for how long speech lasts.
  nus_web_monotonic_seconds: function () {
    return performance.now() / 1000;
  },

  nus_web_restore_display: function () {
    window.nusteligon.restoreDisplay();
  },

  nus_web_program_ended: function (status) {
    window.nusteligon.programEnded(status);
  },
});
