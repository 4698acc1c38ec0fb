// Starts the game in the page: sizes the canvas, downloads the game and the
// packs it needs first (with a progress bar), lets the page's modules prepare
// (storage.js mounts the data folder), then calls main. The music pack comes
// after the first screen shows.
//
// The other modules register before HalcyraBoot.start() runs:
//   HalcyraBoot.beforeMain(fn)  fn(Module) may return a promise; awaited in
//                               order once the files are in, before main
//   HalcyraBoot.afterMain(fn)   fn(Module) once main has returned
//   Module.halcyra.*            the hooks the game calls (storageFlush,
//                               confirm, openUrl, onFrame, onStop, message)
// Tests set window.halcyraConfig before the page loads:
//   { args: [...flags], files: {"/scripts/a.txt": "text"}, size: "960x640" }
// Its flags, like the page's own, go through the game's flag parser.
(function () {
  "use strict";

  const config = window.halcyraConfig || {};
  const beforeMain = [];
  const afterMain = [];
  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const loadingText = loading && loading.querySelector(".text");
  const loadingFill = loading && loading.querySelector(".fill");

  const Module = (window.Module = window.Module || {});
  Module.halcyra = Module.halcyra || {};
  Module.canvas = canvas;
  Module.noInitialRun = true;
  Module.print = (text) => console.log(text);
  // The game's last complaint, shown if it refuses to start (bad flags).
  let lastComplaint = "";
  Module.printErr = (text) => {
    if (/^halcyra: /.test(text)) lastComplaint = text.replace(/^halcyra: /, "");
    console.warn(text);
  };

  function fail(message) {
    console.error("halcyra:", message);
    if (!loading) return;
    loading.classList.remove("hidden");
    loading.classList.add("failed");
    if (loadingText) loadingText.textContent = message;
  }

  // ---- progress over every download before the first screen
  // The picture pack joins the total only once the game has said which set it
  // is, so the bar never goes back: it shows the largest share reached.
  const progress = { expected: 0, received: 0, shown: 0 };
  function showProgress() {
    const now = progress.expected > 0 ? Math.min(1, progress.received / progress.expected) : 0;
    const share = (progress.shown = Math.max(progress.shown, now));
    if (loadingFill) loadingFill.style.width = (share * 100).toFixed(1) + "%";
    if (loading) loading.setAttribute("aria-valuenow", String(Math.round(share * 100)));
  }

  async function fetchBytes(url, expectedBytes, counted) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ": " + response.status + " " + response.statusText);
    const length = Number(response.headers.get("Content-Length")) || expectedBytes || 0;
    if (counted) {
      progress.expected += length;
      showProgress();
    }
    if (!response.body || !response.body.getReader) {
      const whole = new Uint8Array(await response.arrayBuffer());
      if (counted) progress.received += whole.length;
      showProgress();
      return whole;
    }
    const reader = response.body.getReader();
    const chunks = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      size += value.length;
      if (counted) {
        progress.received += value.length;
        showProgress();
      }
    }
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  function loadScript(url) {
    return new Promise((resolve, reject) => {
      const script = document.createElement("script");
      script.src = url;
      script.onload = () => resolve();
      script.onerror = () => reject(new Error("cannot load " + url));
      document.body.appendChild(script);
    });
  }

  // ---- the canvas: the game's size in pixels, fitted to the window
  // The game is played in landscape; its size is fixed at start, as a
  // device's screen is, and the canvas is scaled to fit the window after.
  function gameSize() {
    const given = /^(\d+)x(\d+)$/.exec(config.size || "");
    if (given) return { width: Number(given[1]), height: Number(given[2]) };
    const ratio = window.devicePixelRatio || 1;
    const w = Math.round(window.innerWidth * ratio);
    const h = Math.round(window.innerHeight * ratio);
    return { width: Math.max(w, h, 1), height: Math.max(Math.min(w, h), 1) };
  }

  function fitCanvas(size) {
    const ratio = window.devicePixelRatio || 1;
    const room = { width: window.innerWidth, height: window.innerHeight };
    // Pixel for pixel when it fits exactly (no blur), else scaled keeping the
    // game's aspect, centred with bars on the longer side.
    let scale = Math.min(room.width / size.width, room.height / size.height);
    if (Math.abs(scale * ratio - 1) < 0.01) scale = 1 / ratio;
    const cssWidth = size.width * scale;
    const cssHeight = size.height * scale;
    canvas.style.width = cssWidth + "px";
    canvas.style.height = cssHeight + "px";
    canvas.style.left = Math.floor((room.width - cssWidth) / 2) + "px";
    canvas.style.top = Math.floor((room.height - cssHeight) / 2) + "px";
  }

  // ---- the packs
  const packBytes = {};
  // The file packager's loaders take their data from here, already fetched.
  Module.getPreloadedPackage = (name) => {
    const base = String(name).split("/").pop();
    const bytes = packBytes[base];
    delete packBytes[base];
    return bytes ? bytes.buffer : null;
  };

  async function fetchPack(pack, counted) {
    packBytes[pack.data] = await fetchBytes(pack.data, pack.bytes, counted);
    return pack;
  }

  async function installPack(pack) {
    await loadScript(pack.js);
  }

  function runtimeReady() {
    return new Promise((resolve) => {
      Module.onRuntimeInitialized = resolve;
    });
  }

  function writeConfigFiles() {
    const files = config.files || {};
    for (const path of Object.keys(files)) {
      // Only plain absolute paths in the game's own folders for test input.
      if (!/^\/(scripts|tmp)\/[A-Za-z0-9._\/-]+$/.test(path) || path.includes("..")) {
        console.warn("halcyra: config file refused:", path);
        continue;
      }
      const dir = path.slice(0, path.lastIndexOf("/"));
      Module.FS.mkdirTree(dir);
      Module.FS.writeFile(path, files[path]);
    }
  }

  // Flags the address may carry: choices a player could make in the game.
  function addressFlags() {
    const query = new URLSearchParams(window.location.search);
    const flags = [];
    for (const name of ["start", "mode"]) {
      if (!query.has(name)) continue;
      const value = query.get(name);
      // The game's arguments are C strings: a NUL would cut the value short
      // of what was checked, and no level or mode has a control character.
      if (/[\u0000-\u001f\u007f]/.test(value))
        throw new Error("the address's " + name + "= holds a control character; expected " +
          (name === "start" ? "ZONE.LEVEL, e.g. 1.3" : "easy, medium or hard"));
      flags.push("--" + name, value);
    }
    return flags;
  }

  async function start() {
    let size;
    try {
      const fromAddress = addressFlags(); // checked before anything is fetched
      size = gameSize();
      canvas.width = size.width;
      canvas.height = size.height;
      fitCanvas(size);
      const refit = () => fitCanvas(size);
      window.addEventListener("resize", refit);
      window.addEventListener("orientationchange", refit);
      if (window.visualViewport) window.visualViewport.addEventListener("resize", refit);

      const packs = await (await fetch("packs.json")).json();

      // The game and the common pack download together; the picture set is
      // known once the game's code runs.
      const wasm = fetchBytes("halcyra.wasm", 0, true);
      progress.expected += packs.common.bytes;
      const common = fetchPack(packs.common, false).then((pack) => {
        progress.received += pack.bytes;
        showProgress();
        return pack;
      });
      Module.instantiateWasm = (imports, receive) => {
        wasm
          .then((bytes) => WebAssembly.instantiate(bytes, imports))
          .then((result) => receive(result.instance, result.module))
          .catch((error) => fail("cannot start the game: " + error.message));
        return {};
      };
      const ready = runtimeReady();
      await loadScript("halcyra.js");
      await ready;

      const setName = Module.ccall("halcyra_picture_set", "string", ["number", "number"], [size.width, size.height]);
      const pictures = packs.pictures[setName];
      if (!pictures) throw new Error("no picture pack " + setName);
      progress.expected += pictures.bytes;
      const picturesFetched = fetchPack(pictures, false).then((pack) => {
        progress.received += pack.bytes;
        showProgress();
        return pack;
      });
      await installPack(await common);
      await installPack(await picturesFetched);

      if (!Module.FS.analyzePath("/data").exists) Module.FS.mkdir("/data");
      writeConfigFiles();
      for (const prepare of beforeMain) await prepare(Module);

      const args = ["--data-dir", "/data", "--resources", "/resources", "--size", size.width + "x" + size.height]
        .concat(fromAddress)
        .concat(Array.isArray(config.args) ? config.args.map(String) : []);
      // A flag the game refuses (from the address, say) starts nothing: the
      // player reads why, as the desktop prints it, instead of a black page.
      const stopped = Module.halcyra.onStop;
      Module.halcyra.onStop = (status, frame) => {
        if (status === 2) fail("Halcyra could not start: " + (lastComplaint || "bad options"));
        if (stopped) stopped(status, frame);
      };
      Module.halcyraPictureSet = setName;
      if (loading) loading.classList.add("hidden");
      canvas.focus();
      Module.callMain(args);
      for (const after of afterMain) after(Module);

      // The music is fetched once the first screen is up.
      requestAnimationFrame(() =>
        requestAnimationFrame(() => {
          fetchPack(packs.music, false)
            .then(installPack)
            .then(() => {
              Module.halcyraMusicLoaded = true;
              // A level opened before the pack came asked for a track that was not there yet.
              Module._halcyra_music_arrived();
            })
            .catch((error) => console.warn("halcyra: no music:", error.message));
        })
      );
    } catch (error) {
      fail("Halcyra could not start: " + error.message);
    }
  }

  window.HalcyraBoot = {
    beforeMain: (fn) => beforeMain.push(fn),
    afterMain: (fn) => afterMain.push(fn),
    start,
  };
})();
