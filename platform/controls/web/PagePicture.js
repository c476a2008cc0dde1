// The picture: a canvas that shows the program's raster as it is, its copy command and the
// context menu's commands of the program. What the copy command copies is the program's
// (PagePictureCopy, Picture.cpp); the clipboard's side is PageReport.js.

mergeInto(LibraryManager.library, {
  $PagePicture__deps: ['$Page'],
  $PagePicture: {
    // The raster's words, 0xFFRRGGBB, into the picture's RGBA bytes: read as little-endian
    // words, as the page's typed arrays are, those are 0xAABBGGRR, red and blue swapped.
    paint: function (canvas) {
      canvas.pending = 0;
      const raster = canvas.raster;
      const source = HEAPU32;
      const pixels = raster.words;
      const stride = raster.bytesPerLine >> 2;
      let to = 0;
      for (let y = 0; y < raster.height; ++y) {
        let from = (raster.bits >> 2) + y * stride;
        for (let x = 0; x < raster.width; ++x, ++from, ++to) {
          const word = source[from];
          pixels[to] = (word & 0xFF00FF00) | ((word >>> 16) & 0xFF) | ((word & 0xFF) << 16);
        }
      }
      raster.context.putImageData(raster.picture, 0, 0);
    },
    // Where the browser lets a page write pictures to the clipboard at all (a secure page).
    canCopy: function () {
      return !!(navigator.clipboard && navigator.clipboard.write && typeof ClipboardItem === 'function');
    },
    // What the picture shows, told to a screen reader when it changes while the window is on
    // the page, politely: after what the reader is saying, as the result of the command just
    // given; and its readout when the keys move it (PageReadout.js). The region is on the page
    // before anything is said in it, as readers need.
    liveRegion: function (canvas) {
      const form = Page.formOf(canvas);
      const region = document.createElement('div');
      region.className = 'live-region';
      region.setAttribute('role', 'status');
      region.setAttribute('aria-live', 'polite');
      form.append(region);
      canvas.whenDescribed = function (description) {
        if (!form.hidden) {
          region.textContent = description;
          // What the region says now is no longer the readout.
          if (canvas.readoutState)
            canvas.readoutState.told = false;
        }
      };
      return region;
    },
  },

  page_image_create__deps: ['$Page'],
  page_image_create: function (form, left, top, width, height) {
    const canvas = document.createElement('canvas');
    canvas.className = 'image';
    canvas.setAttribute('role', 'img');
    return Page.append(form, canvas, left, top, width, height);
  },

  // The canvas shows the raster at `bits`, rows of `bytesPerLine` bytes of 32-bit words
  // 0xFFRRGGBB, one raster pixel per CSS pixel; scaled by a zoom or a dense screen, each pixel
  // becomes a sharp block. The raster must stay where it is while the picture exists. Its menu
  // starts with the copy command, captioned and keyed as every backend's is, which the picture
  // `image` runs.
  page_image_attach__deps: ['$Page', '$PagePicture', '$PageMenu'],
  page_image_attach: function (handle, bits, width, height, bytesPerLine, copyCaption, copyCaptionLength, copyKeys,
                               copyKeysLength, image) {
    const canvas = Page.elements[handle];
    canvas.width = width;
    canvas.height = height;
    Page.size(canvas, width, height);
    const context = canvas.getContext('2d', { alpha: false });
    const picture = context.createImageData(width, height);
    canvas.raster = { bits: bits, width: width, height: height, bytesPerLine: bytesPerLine, context: context,
                      picture: picture, words: new Uint32Array(picture.data.buffer) };
    canvas.pending = 0;
    const region = PagePicture.liveRegion(canvas);
    canvas.liveRegion = region;
    canvas.whenDestroyed = function () {
      if (canvas.pending)
        cancelAnimationFrame(canvas.pending);
      region.remove();
    };
    PagePicture.paint(canvas);
    // A click gives the picture the focus, so that the copy key reaches it; Tab never does.
    canvas.tabIndex = -1;
    canvas.commands = [{ caption: Page.text(copyCaption, copyCaptionLength), shortCut: Page.text(copyKeys, copyKeysLength),
                         unavailable: !PagePicture.canCopy(),
                         run: function () { _PagePictureCopy(image); } }];
    canvas.addEventListener('keydown', function (event) {
      if (event.code === 'KeyC' && (event.ctrlKey || event.metaKey) && !event.shiftKey && !event.altKey) {
        event.preventDefault();
        _PagePictureCopy(image);
      }
    });
    canvas.addEventListener('contextmenu', function (event) {
      event.preventDefault();
      canvas.focus();
      let x = event.clientX;
      let y = event.clientY;
      if (!event.clientX && !event.clientY) {
        // From the keyboard: at the picture's corner.
        const box = canvas.getBoundingClientRect();
        x = box.left + 4;
        y = box.top + 4;
      }
      PageMenu.open(canvas, x, y);
    });
  },

  // A command of the picture's context menu, after the copy command.
  page_image_add_menu_command__deps: ['$Page'],
  page_image_add_menu_command: function (handle, caption, captionLength, shortCut, shortCutLength, context, index) {
    Page.elements[handle].commands.push({ caption: Page.text(caption, captionLength),
                                          shortCut: Page.text(shortCut, shortCutLength),
                                          run: function () { _PageMenuCommand(context, index); } });
  },

  // Repaints at the next frame: one repaint however many changes come before it, and never
  // inside the command that drew.
  page_image_invalidate__deps: ['$Page', '$PagePicture'],
  page_image_invalidate: function (handle) {
    const canvas = Page.elements[handle];
    if (!canvas.pending)
      canvas.pending = requestAnimationFrame(function () { PagePicture.paint(canvas); });
  },
});
