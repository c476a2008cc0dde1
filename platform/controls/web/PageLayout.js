// The window laid out anew where the screen cannot hold it as laid out: narrower than the
// window, text enlarged by the browser past the layout's font (a minimum font size), or a
// touch screen too short for it. The style sheet arranges the same controls for the screen
// (narrow.css, .anew); this decides when, and sizes the chart, which only a script can do by
// whole device pixels. At the window's width and above, on a screen that holds it, nothing
// changes.

mergeInto(LibraryManager.library, {
  $PageLayout: {
    forms: [],
    listening: false,
    // The least width of the chart laid out anew, in CSS pixels.
    minimumChartWidth: 300,
    // Room the chart leaves below it in the height of the screen, for its axis values.
    roomBelowChart: 120,
    // The least room between two axis values on one row, in CSS pixels.
    valueGap: 8,

    // A new form, laid out anew from now on wherever its screen cannot hold it.
    watch: function (form, fontPixelSize) {
      form.layoutFontSize = fontPixelSize;
      form.fontProbe = document.createElement('span');
      form.fontProbe.hidden = true;
      form.fontProbe.style.fontSize = fontPixelSize + 'px';
      form.append(form.fontProbe);
      PageLayout.forms.push(form);
      if (!PageLayout.listening) {
        PageLayout.listening = true;
        window.addEventListener('resize', PageLayout.updateAll);
        PageLayout.watchRatio();
        // The fonts' widths change the room the chart has beside its ticks.
        if (document.fonts)
          document.fonts.addEventListener('loadingdone', PageLayout.updateAll);
      }
      // The client area's width changes with more than the window's: a scroll bar that comes
      // or goes, a title bar that wraps.
      let width = -1;
      form.resizeObserver = new ResizeObserver(function () {
        const now = form.client.clientWidth;
        if (now !== width && form.classList.contains('anew')) {
          width = now;
          PageLayout.sizeCharts(form);
        }
      });
      form.resizeObserver.observe(form.client);
      // An axis value's width changes with every calculation: the rows are shared out again.
      form.valueObserver = new ResizeObserver(function () {
        if (form.classList.contains('anew'))
          PageLayout.arrangeValues(form);
      });
      PageLayout.update(form);
    },
    // The last form gone, the page's listeners go with it: a program started again on the page
    // has its own.
    forget: function (form) {
      form.resizeObserver.disconnect();
      form.valueObserver.disconnect();
      PageLayout.forms = PageLayout.forms.filter(function (other) { return other !== form; });
      PageLayout.markPage();
      if (PageLayout.forms.length === 0 && PageLayout.listening) {
        PageLayout.listening = false;
        window.removeEventListener('resize', PageLayout.updateAll);
        if (document.fonts)
          document.fonts.removeEventListener('loadingdone', PageLayout.updateAll);
        if (PageLayout.ratioQuery)
          PageLayout.ratioQuery.removeEventListener('change', PageLayout.ratioChanged);
        PageLayout.ratioQuery = null;
      }
    },
    // A change of the device pixel ratio (a zoom, another screen) sends no resize where the
    // page's width in CSS pixels stays the same.
    ratioQuery: null,
    watchRatio: function () {
      PageLayout.ratioQuery = matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)');
      PageLayout.ratioQuery.addEventListener('change', PageLayout.ratioChanged, { once: true });
    },
    ratioChanged: function () {
      PageLayout.updateAll();
      PageLayout.watchRatio();
    },
    updateAll: function () {
      for (const form of PageLayout.forms)
        PageLayout.update(form);
    },
    // What the form needs of the screen as laid out, in CSS pixels: the client area, the frame
    // and title bar, and the margins the page gives it; read off the page as it lays the form
    // out where it is not laid out anew, for a moment where it is.
    needs: function (form) {
      if (form.needed)
        return form.needed;
      const page = document.documentElement.classList;
      const marked = [form.classList.contains('anew'), page.contains('window-laid-out-anew')];
      form.classList.remove('anew');
      page.remove('window-laid-out-anew');
      const style = getComputedStyle(form);
      const host = getComputedStyle(form.parentNode);
      const client = getComputedStyle(form.client);
      const across = function (s) { return parseFloat(s.paddingLeft) + parseFloat(s.paddingRight); };
      const frame = function (s) { return parseFloat(s.borderLeftWidth) + parseFloat(s.borderRightWidth); };
      const down = function (s) { return parseFloat(s.paddingTop) + parseFloat(s.paddingBottom); };
      const frameDown = function (s) { return parseFloat(s.borderTopWidth) + parseFloat(s.borderBottomWidth); };
      const titleBar = parseFloat(getComputedStyle(form.querySelector('.title-bar')).height) || 0;
      form.needed = {
        width: parseFloat(client.width) + frame(style) + across(host),
        height: parseFloat(client.height) + titleBar + frameDown(style) + down(host),
      };
      form.classList.toggle('anew', marked[0]);
      page.toggle('window-laid-out-anew', marked[1]);
      return form.needed;
    },
    // How much the browser enlarges the layout's font: a minimum font size shows in the
    // computed size of a text asked for at the layout's size.
    textScale: function (form) {
      const shown = parseFloat(getComputedStyle(form.fontProbe).fontSize) || form.layoutFontSize;
      return Math.max(1, shown / form.layoutFontSize);
    },
    update: function (form) {
      const needed = PageLayout.needs(form);
      const scale = PageLayout.textScale(form);
      const touch = matchMedia('(pointer: coarse)').matches;
      const anew = window.innerWidth < needed.width || scale > 1 || (touch && window.innerHeight < needed.height);
      form.classList.toggle('anew', anew);
      PageLayout.markPage();
      if (anew) {
        form.client.style.setProperty('--text-scale', String(scale));
        PageLayout.sizeCharts(form);
      } else {
        form.client.style.removeProperty('--text-scale');
      }
    },
    markPage: function () {
      const any = PageLayout.forms.some(function (form) { return form.classList.contains('anew'); });
      document.documentElement.classList.toggle('window-laid-out-anew', any);
    },
    // The picture as wide as its place allows and its height leaves room below it on the
    // screen, at least minimumChartWidth: by a whole number of device pixels for each of the
    // raster's where that many fit, so that every raster pixel is a block of the same size;
    // otherwise across whole pixels, each raster pixel still a sharp block of whole device
    // pixels, some one wider than others. Only a screen of fewer device pixels than the raster
    // has shows it reduced, smoothly, so that no grid line drops out. The client area holds one
    // picture: the sizes are its properties.
    sizeCharts: function (form) {
      const canvas = form.client.querySelector('canvas.image');
      if (!canvas || form.hidden)
        return;
      const ratio = window.devicePixelRatio || 1;
      const client = form.client.style;
      // The most room there is: the chart's track as wide as it can be beside the others at
      // their least.
      for (const property of ['--chart-width', '--chart-height', '--chart-track', '--chart-shift-x', '--chart-shift-y'])
        client.removeProperty(property);
      client.setProperty('--main-track', '160px');
      // A pixel of it for moving its corner onto a whole one.
      const room = canvas.getBoundingClientRect().width - 1;
      client.removeProperty('--main-track');
      const byHeight = (window.innerHeight - PageLayout.roomBelowChart) * canvas.width / canvas.height;
      const across = Math.min(room, Math.max(byHeight, PageLayout.minimumChartWidth));
      // Whole CSS pixels across and down, for the same reason as its corner below.
      let blocks = Math.floor(across * ratio / canvas.width);
      while (blocks >= 1 && !Number.isInteger(blocks * canvas.width / ratio))
        --blocks;
      let width;
      let height;
      if (blocks >= 1 && blocks * canvas.width / ratio >= Math.min(across, PageLayout.minimumChartWidth)) {
        width = blocks * canvas.width / ratio;
        height = blocks * canvas.height / ratio;
      } else {
        width = Math.floor(across);
        height = Math.round(width * canvas.height / canvas.width);
      }
      canvas.classList.toggle('reduced', width * ratio < canvas.width);
      client.setProperty('--chart-width', width + 'px');
      client.setProperty('--chart-height', height + 'px');
      client.setProperty('--chart-scale-x', width / canvas.width + 'px');
      client.setProperty('--chart-scale-y', height / canvas.height + 'px');
      client.setProperty('--chart-track', width + 'px');
      // Its corner on a whole CSS pixel, and so on a device pixel at a whole ratio: Chromium
      // snaps a picture's edges to CSS pixels one by one, and draws one that falls between
      // them stretched or with a seam.
      const corner = canvas.getBoundingClientRect();
      const shift = function (at) { return Math.ceil(at - 1e-3) - at; };
      client.setProperty('--chart-shift-x', shift(corner.left + window.scrollX) + 'px');
      client.setProperty('--chart-shift-y', shift(corner.top + window.scrollY) + 'px');
      PageLayout.arrangeValues(form);
    },
    // The values under the chart, each under the grid line at raster column --raster-x that the
    // style sheet gives it (moved in where it would stand past the chart's edge, as the style
    // sheet has it): on one row where they stand apart there, otherwise on as few rows as keep
    // the values of each row apart, the first value on the first row, the next on the next, and
    // round again, so that along the axis they stay in order. Each value's row is its --line,
    // and the rows' count --value-rows, for what stands under them.
    arrangeValues: function (form) {
      const canvas = form.client.querySelector('canvas.image');
      if (!canvas)
        return;
      const style = form.client.style;
      const scale = parseFloat(style.getPropertyValue('--chart-scale-x')) || 1;
      const chartWidth = parseFloat(style.getPropertyValue('--chart-width')) || canvas.getBoundingClientRect().width;
      const values = [];
      for (const element of form.client.children) {
        const column = parseFloat(getComputedStyle(element).getPropertyValue('--raster-x'));
        if (Number.isNaN(column))
          continue;
        if (!element.valueWatched) {
          element.valueWatched = true;
          form.valueObserver.observe(element);
        }
        const width = element.getBoundingClientRect().width;
        const at = scale * (column + 0.5);
        values.push({ element: element, left: Math.min(Math.max(at - width / 2, 0), chartWidth - width), width: width,
                      column: column });
      }
      values.sort(function (a, b) { return a.column - b.column; });
      const apart = function (rows) {
        for (let i = rows; i < values.length; ++i)
          if (values[i].left < values[i - rows].left + values[i - rows].width + PageLayout.valueGap)
            return false;
        return true;
      };
      let rows = 1;
      while (rows < values.length && !apart(rows))
        ++rows;
      values.forEach(function (value, i) { value.element.style.setProperty('--line', String(i % rows)); });
      style.setProperty('--value-rows', String(Math.max(rows, 1)));
    },
  },
});
